/*
 * Exercises the platform file services on real files and directories: listings, existence, size,
 * status, times, attributes, identity, execute permission and opening by name. A test usually
 * builds a TempTree, creates its fixtures there, calls a platform function on their paths and
 * compares the answer, often with sentinels that show whether a failed call left its output alone.
 * Listings run either through ListAll, which drains a DirectoryListing and settles each entry, or
 * through a listing opened in the test itself. Kind comparisons mask the attributes with kKind.
 * Tests for both targets come first, then a Windows branch and a non-Windows branch of one
 * conditional. The local time test changes TZ for the whole process, so it puts the old value back
 * before it asserts.
 */
#include "platform/filesystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/process.h"
#include "platform/temp_tree_for_tests.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/dir_check.h"
#include "platform/file_identity.h"
#include "platform/file_io.h"
#include "platform/windows/long_path.h"
#include "platform/windows/wide_string.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/file_io.h"
#endif

namespace {

// The last component of a pattern decides what a DirectoryListing does: "*" lists the whole
// directory, while a plain name asks for that one entry. Leaving out the star would therefore turn
// a listing into a single-name lookup.
std::string Pattern(const std::string& dir) {
  return dir + platform::PathDelimiter() + "*";
}

// Every entry of a listing, by name, with its settled attribute bits.
std::map<std::string, std::int32_t> ListAll(const std::string& dir) {
  // A map keeps one value per name, so an entry delivered twice would go unnoticed here. The
  // large-directory test counts its entries for that reason instead of calling this helper.
  std::map<std::string, std::int32_t> out;
  platform::DirectoryListing listing(Pattern(dir));
  platform::DirEntry entry;
  while (listing.Next(entry)) {
    // An entry can arrive with its kind still pending, so it is settled before its bits are
    // stored; otherwise a comparison of the directory bit could read an unfinished value.
    platform::ResolveEntryKind(Pattern(dir), entry);
    out[entry.Name] = entry.Attrs;
  }
  return out;
}

// Sets the last-write time to milliseconds since 1970 (UTC), to the
// millisecond (std::filesystem keeps only seconds on some targets).
bool SetWriteTimeMs(const std::string& name, std::int64_t ms) {
#ifdef _WIN32
  // The right to write attributes is enough for SetFileTime, and OPEN_EXISTING makes a missing
  // name fail instead of creating an empty file.
  HANDLE h = CreateFileW(platform::win::ToWide(name).c_str(), FILE_WRITE_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  // A FILETIME counts steps of 100 ns from the start of 1601. The constant is the milliseconds
  // from there to 1970, and each millisecond holds 10,000 steps, so an input of 0 becomes
  // 116,444,736,000,000,000.
  const std::uint64_t ticks = (static_cast<std::uint64_t>(ms) + 11'644'473'600'000ull) * 10'000;
  // The low half comes first in FILETIME, and the cast to DWORD drops the upper 32 bits that the
  // shift then supplies.
  FILETIME ft{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  // The two null pointers leave the creation and last-access times as they are. The outcome is
  // kept in a variable so that the handle is closed on failure too.
  const bool ok = SetFileTime(h, nullptr, nullptr, &ft) != 0;
  CloseHandle(h);
  return ok;
#else
  // The first element is the access time, which UTIME_OMIT leaves alone; the second is the write
  // time, split into seconds and nanoseconds. For 1,610,715,723,250 ms that gives 1,610,715,723 s
  // and 250,000,000 ns.
  const struct timespec times[2] = {{0, UTIME_OMIT},
                                    {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1'000'000}};
  return utimensat(AT_FDCWD, name.c_str(), times, 0) == 0;
#endif
}

// Keeps only the bits that tell files, directories and links apart, so that comparisons do not
// depend on others such as hidden or read-only. A masked value of 0 means neither a directory nor
// a link; on Linux a FIFO gives 0 as well.
constexpr std::int32_t kKind = platform::kFileAttrDirectory | platform::kFileAttrReparsePoint;

TEST(FileSystem, ListingDeliversEveryEntryWithItsKind) {
  TempTree tree;
  tree.File("a.txt", "x");
  tree.File(".hidden");
  tree.Dir("sub");
  const auto entries = ListAll(tree.Root());
  ASSERT_EQ(entries.count("a.txt"), 1u);
  ASSERT_EQ(entries.count(".hidden"), 1u);
  ASSERT_EQ(entries.count("sub"), 1u);
  EXPECT_EQ(entries.at("a.txt") & kKind, 0);
  EXPECT_EQ(entries.at("sub") & kKind, platform::kFileAttrDirectory);
  // Both targets deliver the pseudo-entries, which the listing layer skips.
  EXPECT_EQ(entries.count("."), 1u);
  EXPECT_EQ(entries.count(".."), 1u);
  // Three fixtures plus "." and "..": the total shows that nothing else was delivered.
  EXPECT_EQ(entries.size(), 5u);
}

TEST(FileSystem, ListingOfSomethingThatIsNoDirectoryIsNotOpen) {
  TempTree tree;
  const std::string file = tree.File("f");
  // The explicit length of 3 keeps the zero byte inside the name; without it the string would end
  // at "a". Such a name has to be refused as a whole, not cut short at the zero.
  for (const std::string& dir : {tree.Path("missing"), file, std::string("a\0b", 3)}) {
    platform::DirectoryListing listing(Pattern(dir));
    platform::DirEntry entry;
    EXPECT_FALSE(listing.IsOpen()) << dir;
    // Next may be called on a listing that did not open and simply reports the end, so a loop over
    // Next needs no check of IsOpen first.
    EXPECT_FALSE(listing.Next(entry)) << dir;
  }
#ifndef _WIN32
  // A FIFO is not opened for reading: the listing neither blocks nor opens.
  const std::string fifo = tree.Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  platform::DirectoryListing listing(Pattern(fifo));
  EXPECT_FALSE(listing.IsOpen());
#endif
}

// Advance names every entry Next would deliver; Fill fills the one moved to.
TEST(FileSystem, ListingInTwoStepsFillsOnlyTheEntriesAskedFor) {
  TempTree tree;
  tree.File("a.txt", "x");
  tree.Dir("sub");
  tree.File("zz");
  platform::DirectoryListing listing(Pattern(tree.Root()));
  std::map<std::string, std::int32_t> names;
  platform::DirEntry entry;
  // If Fill were never reached, this text would still be there at the end and the name check would
  // fail.
  entry.Name = "untouched";
  std::string_view name;
  while (listing.Advance(name)) {
    // The name is copied out of the view, so the map does not depend on how long the listing keeps
    // the characters behind it.
    names[std::string(name)] = 0;
    if (name != "sub") continue;
    listing.Fill(entry);
    platform::ResolveEntryKind(Pattern(tree.Root()), entry);
  }
  EXPECT_EQ(entry.Name, "sub");
  EXPECT_EQ(entry.Attrs & kKind, platform::kFileAttrDirectory);
  std::map<std::string, std::int32_t> all = ListAll(tree.Root());
  // Only names were collected in the loop above, each with the value 0, so the attributes of the
  // full listing are blanked to make the two maps comparable.
  for (auto& [n, attrs] : all) attrs = 0;
  EXPECT_EQ(names, all);
  // A listing that has reached its end stays there when it is asked again.
  EXPECT_FALSE(listing.Advance(name));
}

// A directory whose entries take several reads of the system's records:
// every entry comes exactly once, with its kind.
TEST(FileSystem, ListingOfALargeDirectoryDeliversEveryEntryOnce) {
  TempTree tree;
  // 3000 files at about 100 bytes a record come to some 300,000 bytes, against 262,144 in 256 KiB.
  // Lowering the count or shortening the names could let one read deliver everything, and the test
  // would no longer cover the step from one read to the next.
  constexpr int kFiles = 3000, kDirs = 40;
  const std::string longTail(70, 'x');  // about 100 bytes a record: more than 256 KiB in all
  for (int i = 0; i < kFiles; ++i) tree.File("big/f" + std::to_string(i) + longTail);
  for (int i = 0; i < kDirs; ++i) tree.Dir("big/d" + std::to_string(i));
  // Counts deliveries per name, so that an entry repeated where two reads meet shows up as 2 and a
  // lost one as a smaller map.
  std::map<std::string, int> seen;
  int dirs = 0;
  platform::DirectoryListing listing(Pattern(tree.Path("big")));
  ASSERT_TRUE(listing.IsOpen());
  platform::DirEntry entry;
  while (listing.Next(entry)) {
    platform::ResolveEntryKind(Pattern(tree.Path("big")), entry);
    ++seen[entry.Name];
    // The first letter of a fixture's name gives its expected kind. The entries "." and ".." match
    // neither branch and are checked by count after the loop.
    if (entry.Name[0] == 'd') {
      EXPECT_EQ(entry.Attrs & kKind, platform::kFileAttrDirectory) << entry.Name;
      ++dirs;
    } else if (entry.Name[0] == 'f') {
      EXPECT_EQ(entry.Attrs & kKind, 0) << entry.Name;
    }
  }
  EXPECT_FALSE(listing.Next(entry));  // and it stays at its end
  // 3000 files, 40 directories and the two pseudo-entries make 3042 names.
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kFiles + kDirs + 2));
  EXPECT_EQ(dirs, kDirs);
  for (const auto& [name, count] : seen) EXPECT_EQ(count, 1) << name;
  // Looks up one complete name, tail included, which a shortened name would not match.
  EXPECT_EQ(seen.count("f2999" + longTail), 1u);
  EXPECT_EQ(seen.count("."), 1u);
  EXPECT_EQ(seen.count(".."), 1u);
}

// The single-name form asks the directory for one name: it delivers that
// entry, with its kind, as the directory's listing would, or nothing.
TEST(FileSystem, SingleNameListingDeliversThatEntryAlone) {
  TempTree tree;
  tree.File("d/tool.exe");
  tree.File("d/other.exe");
  tree.Dir("d/sub");
  // The delimiter at the end lets a bare name be appended, which makes that name the last
  // component and so selects the single-name form.
  const std::string dir = tree.Path("d") + platform::PathDelimiter();
  struct Case {
    std::string name;
    std::map<std::string, std::int32_t> delivered;  // name: kind bits
  } cases[] = {
      {"tool.exe", {{"tool.exe", 0}}},
      {"sub", {{"sub", platform::kFileAttrDirectory}}},
      {"missing", {}},
      // The system's own letter-case rule: Windows hands back the stored name.
      {"TOOL.EXE", platform::FileNamesIgnoreCase()
                       ? std::map<std::string, std::int32_t>{{"tool.exe", 0}}
                       : std::map<std::string, std::int32_t>{}},
  };
  for (const auto& c : cases) {
    platform::DirectoryListing listing(dir + c.name);
    // For a single name, being open means that the entry exists: a missing name gives a listing
    // that is not open, rather than an open one that is empty.
    EXPECT_EQ(listing.IsOpen(), !c.delivered.empty()) << c.name;
    std::map<std::string, std::int32_t> delivered;
    platform::DirEntry entry;
    while (listing.Next(entry)) {
      platform::ResolveEntryKind(dir + c.name, entry);
      delivered[entry.Name] = entry.Attrs & kKind;
    }
    EXPECT_EQ(delivered, c.delivered) << c.name;
  }
}

// What a search needs of a directory: to exist, and to open for its listing
// or (for a name at a time) to be searched.
TEST(FileSystem, DirectoryUseErrorSaysWhyInTheSystemsWords) {
  TempTree tree;
  const std::string dir = tree.Dir("d");
  const std::string file = tree.File("f");
  // The flag picks which access is asked about: true for opening the directory to list it, false
  // for searching it for a known name. The plain successes and failures are the same for both, and
  // an empty string stands for no error.
  for (const bool toList : {true, false}) {
    EXPECT_EQ(platform::DirectoryUseError(dir, toList), "") << toList;
    EXPECT_EQ(platform::DirectoryUseError(dir + platform::PathDelimiter(), toList), "") << toList;
    EXPECT_NE(platform::DirectoryUseError(tree.Path("missing"), toList), "") << toList;
    EXPECT_NE(platform::DirectoryUseError(file, toList), "") << toList;
    EXPECT_NE(platform::DirectoryUseError(std::string("a\0b", 3), toList), "") << toList;
  }
#ifndef _WIN32
  EXPECT_EQ(platform::DirectoryUseError(tree.Path("missing"), true), "No such file or directory");
  EXPECT_EQ(platform::DirectoryUseError(file, false), "Not a directory");
  if (geteuid() != 0) {
    // Root reads and searches any directory; others need the permission bits.
    ASSERT_EQ(chmod(dir.c_str(), 0333), 0);
    EXPECT_EQ(platform::DirectoryUseError(dir, true), "Permission denied");
    EXPECT_EQ(platform::DirectoryUseError(dir, false), "");
    ASSERT_EQ(chmod(dir.c_str(), 0666), 0);
    EXPECT_EQ(platform::DirectoryUseError(dir, false), "Permission denied");
    chmod(dir.c_str(), 0755);
  }
#endif
}

// The directory test that also tells the directory's identity.
TEST(FileSystem, DirectoryExistsWithItsIdentity) {
  TempTree tree;
  const std::string dir = tree.Dir("d");
  const std::string file = tree.File("d/f");
  std::vector<std::pair<std::string, bool>> cases = {
      {dir, true}, {dir + platform::PathDelimiter(), true}, {file, false},
      {tree.Path("missing"), false}, {std::string("a\0b", 3), false}};
#ifndef _WIN32
  // The directory test follows links, so a link to a directory counts as one and must report the
  // identity of its target. A link that leads nowhere counts as no directory.
  std::filesystem::create_directory_symlink(dir, tree.Native("dlink"));
  std::filesystem::create_symlink(tree.Path("nowhere"), tree.Native("dangling"));
  cases.push_back({tree.Path("dlink"), true});
  cases.push_back({tree.Path("dangling"), false});
#endif
  const auto dirId = platform::GetFileIdentity(dir);
  ASSERT_TRUE(dirId.has_value());
  for (const auto& [name, isDir] : cases) {
    // Starts from a made-up identity so that both outcomes are visible: success must overwrite it
    // with the real one, and failure must clear it rather than leave the old value for a caller to
    // trust.
    std::optional<platform::FileIdentity> id = platform::FileIdentity{1, 2};
    EXPECT_EQ(platform::DirectoryExists(name, id), isDir) << name;
    EXPECT_EQ(platform::DirectoryExists(name), isDir) << name;
    if (isDir)
      EXPECT_EQ(id, dirId) << name;
    else
      EXPECT_FALSE(id.has_value()) << name;
  }
}

TEST(FileSystem, ExistenceTests) {
  TempTree tree;
  const std::string file = tree.File("f.txt");
  const std::string dir = tree.Dir("d");
  // The last row continues an existing file's name after a zero byte. Code that handed the name on
  // as a C string would see only "f.txt" and wrongly find it. The empty name is neither a file nor
  // a directory.
  struct Case {
    std::string name;
    bool file, dir;
  } cases[] = {
      {file, true, false},
      {dir, false, true},
      {dir + platform::PathDelimiter(), false, true},
      {tree.Path("missing"), false, false},
      {"", false, false},
      {file + std::string(1, '\0') + "x", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::FileExists(c.name), c.file) << c.name;
    EXPECT_EQ(platform::DirectoryExists(c.name), c.dir) << c.name;
  }
}

TEST(FileSystem, SizeIsReadWithoutOpening) {
  TempTree tree;
  EXPECT_EQ(platform::GetFileSizeNoOpen(tree.File("five", "12345")), 5);
  EXPECT_EQ(platform::GetFileSizeNoOpen(tree.File("empty")), 0);
  // A missing file gives -1, so that 0 can mean an existing file that is empty.
  EXPECT_EQ(platform::GetFileSizeNoOpen(tree.Path("missing")), -1);
}

TEST(FileSystem, StatusOfAFileAndOfWhatIsNone) {
  TempTree tree;
  const std::string file = tree.File("f.bin", std::string(1000, 'z'));
  platform::FileStatus status;
  ASSERT_TRUE(platform::QueryFileStatus(file, status));
  EXPECT_EQ(status.Size, 1000);
  EXPECT_GE(status.Attrs, 0);
  EXPECT_EQ(status.Attrs & kKind, 0);
  ASSERT_TRUE(status.HasTimes);
  // Written just now: within a day of the local clock (and not the epoch).
  EXPECT_NEAR(status.Times.LastWrite, platform::LocalNow(), 1.0);

  // A failed query leaves the caller's structure alone, which the size of 77 makes visible. A
  // directory fails just as a missing name does: this query answers for files only.
  platform::FileStatus untouched;
  untouched.Size = 77;
  EXPECT_FALSE(platform::QueryFileStatus(tree.Dir("d"), untouched));
  EXPECT_FALSE(platform::QueryFileStatus(tree.Path("missing"), untouched));
  EXPECT_EQ(untouched.Size, 77);
}

// The reader that shares directory handles answers exactly as the single
// query does, whatever order the names come in.
TEST(FileSystem, StatusReaderAnswersAsTheSingleQuery) {
  TempTree tree;
  const char sep = platform::PathDelimiter();
  // The directories come in the order a, b, a, then one that does not exist, then c and a again,
  // so the reader has to change directories and return to an earlier one. An empty name, a
  // directory with a trailing separator and a file with one cover names that are easy to split
  // wrongly.
  const std::vector<std::string> names = {
      tree.File("a/one.txt", "1"),  tree.File("a/two.txt", "22"), tree.Path("a/missing"),
      tree.Dir("a/sub"),            tree.File("b/three", "333"),  tree.Path("a/one.txt"),
      tree.Path("gone/x"),          tree.Dir("c") + sep,          "",
      tree.Path("a/one.txt") + sep,
  };
  platform::FileStatusReader reader;
  for (const std::string& name : names) {
    // Both structures are new in each round. When the two queries fail, the comparisons below
    // therefore also check that the reader leaves its output in the same state as the single query
    // does.
    platform::FileStatus single, shared;
    const bool ok = platform::QueryFileStatus(name, single);
    EXPECT_EQ(reader.Query(name, shared), ok) << name;
    EXPECT_EQ(shared.Attrs, single.Attrs) << name;
    EXPECT_EQ(shared.Size, single.Size) << name;
    EXPECT_EQ(shared.HasTimes, single.HasTimes) << name;
    EXPECT_EQ(shared.Times.LastWrite, single.Times.LastWrite) << name;
  }
}

TEST(FileSystem, TimeDifferencesKeepTheirMilliseconds) {
  TempTree tree;
  const std::string file = tree.File("t");
  // Mid-January, far from any daylight-saving change.
  const std::int64_t base = 1'610'712'000'000;  // 2021-01-15 12:00 UTC
  platform::FileTimes first, second;
  ASSERT_TRUE(SetWriteTimeMs(file, base));
  ASSERT_TRUE(platform::GetEntryTimes(file, first));
  // 3,723,250 ms is 1 h 2 min 3.25 s, which moves the time to 13:02:03.250 UTC. The checks below
  // read the year, second and millisecond but not the hour or minute, which depend on the local
  // time zone.
  ASSERT_TRUE(SetWriteTimeMs(file, base + 3'723'250));
  ASSERT_TRUE(platform::GetEntryTimes(file, second));
  // The times are fractions of days, and a day has 86,400,000 ms. A service that kept whole
  // seconds would give 3,723,000 here, 250 off and far outside the tolerance of 0.5.
  const double ms = (second.LastWrite - first.LastWrite) * 86'400'000.0;
  EXPECT_NEAR(ms, 3'723'250.0, 0.5);
  const TDateTimeParts parts = platform::DecodeDateTime(second.LastWrite);
  EXPECT_EQ(parts.Year, 2021);
  EXPECT_EQ(parts.Millisecond, 250);
  EXPECT_EQ(parts.Second, 3);

  platform::FileTimes missing;
  // A marker value: a failed call must not write to the caller's times.
  missing.LastWrite = 5;
  EXPECT_FALSE(platform::GetEntryTimes(tree.Path("none"), missing));
  EXPECT_EQ(missing.LastWrite, 5);
}

TEST(FileSystem, ReadOnlyBitFollowsThePermissions) {
  TempTree tree;
  const std::string file = tree.File("ro");
  // All three write bits are removed, so the file is writable for no class of user when its
  // attributes are read.
  std::filesystem::permissions(tree.Native("ro"), std::filesystem::perms::owner_write |
                                                      std::filesystem::perms::group_write |
                                                      std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
  const std::int32_t attrs = platform::GetFileAttrs(file);
  // Makes the same file writable again, which both sets up the second check and lets the read-only
  // state end before anything is compared. The earlier attributes were saved for that purpose.
  std::filesystem::permissions(tree.Native("ro"), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  EXPECT_NE(attrs & platform::kFileAttrReadOnly, 0);
  EXPECT_EQ(platform::GetFileAttrs(file) & platform::kFileAttrReadOnly, 0);
  // As -1 has all its bits set, masking it would make a missing file look read-only and a
  // directory at once. Callers have to compare with -1 before they test a bit.
  EXPECT_EQ(platform::GetFileAttrs(tree.Path("missing")), -1);
}

TEST(FileSystem, ExpandFileNameMakesNamesAbsolute) {
  const std::string cwd = platform::GetCurrentDir();
  const char sep = platform::PathDelimiter();
  // A current directory that is a root already ends in the delimiter, and adding another would
  // give an expected value with two.
  const std::string base = cwd.back() == sep ? cwd : cwd + sep;
  EXPECT_EQ(platform::ExpandFileName("name.txt"), base + "name.txt");
  // The test creates no "a", so the step up is worked out on the text of the name alone.
  EXPECT_EQ(platform::ExpandFileName(std::string("a") + sep + ".." + sep + "b"), base + "b");
  // An empty name stays empty instead of becoming the current directory.
  EXPECT_EQ(platform::ExpandFileName(""), "");
}

// A program is a file that may be run: never a directory or a missing name.
TEST(FileSystem, MayExecuteOnlyFiles) {
  TempTree tree;
  const std::string file = tree.File("tool");
#ifndef _WIN32
  std::filesystem::permissions(tree.Native("tool"), std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
#endif
  EXPECT_TRUE(platform::MayExecute(file));
  EXPECT_FALSE(platform::MayExecute(tree.Dir("dir")));
  EXPECT_FALSE(platform::MayExecute(tree.Path("missing")));
  EXPECT_FALSE(platform::MayExecute(""));
}

#ifdef _WIN32

TEST(FileSystem, WindowsPathConventions) {
  EXPECT_EQ(platform::PathDelimiter(), '\\');
  EXPECT_EQ(platform::LongPathPrefix(), "\\\\?\\");
  EXPECT_TRUE(platform::FileNamesIgnoreCase());
  EXPECT_EQ(platform::ExpandFileName("C:\\a\\.\\b\\..\\c.txt"), "C:\\a\\c.txt");
}

// A file held open by another program without any sharing still has a size.
TEST(FileSystem, SizeOfAFileHeldOpenWithoutSharing) {
  TempTree tree;
  const std::string file = tree.File("locked.dat", "0123456789ab");
  // A share mode of 0 makes another open for reading fail, so the size has to come from a query
  // that does not need to read the file. The handle is closed before the check, whatever the
  // answer.
  HANDLE h = CreateFileW(platform::win::ToWide(file).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  const std::int64_t size = platform::GetFileSizeNoOpen(file);
  CloseHandle(h);
  EXPECT_EQ(size, 12);
}

TEST(FileSystem, WindowsLongPathForm) {
  // Names with a drive and a root get the prefix and are tidied first, since the system does not
  // do so behind it: in the second row "." goes, "c" and ".." cancel out, and slashes turn into
  // single backslashes. A ".." at the root stays there. Server, relative and drive-relative names
  // pass unchanged. The bytes C3 A9 in the last row are the UTF-8 form of U+00E9.
  const struct {
    const char* in;
    const wchar_t* out;
  } cases[] = {
      {"C:\\Tools\\x.exe", L"\\\\?\\C:\\Tools\\x.exe"},
      {"c:/a//b/./c/../d.txt", L"\\\\?\\c:\\a\\b\\d.txt"},
      {"C:\\dir\\", L"\\\\?\\C:\\dir\\"},
      {"C:\\", L"\\\\?\\C:\\"},
      {"C:\\..\\x", L"\\\\?\\C:\\x"},
      {"\\\\?\\C:\\a\\.\\b", L"\\\\?\\C:\\a\\.\\b"},  // already long: as it stands
      {"\\\\server\\share\\f", L"\\\\server\\share\\f"},
      {"rel\\f", L"rel\\f"},
      {"C:rel", L"C:rel"},
      {"Z:\\\xC3\xA9t\xC3\xA9", L"\\\\?\\Z:\\\u00E9t\u00E9"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::win::LongPathForm(c.in), c.out) << c.in;
}

// Every file service receives the long form: a file named like a device
// ("aux.txt") is the device in the plain form, and the file the listing
// found only in the long form.
TEST(FileSystem, WindowsEveryServiceReceivesTheLongForm) {
  TempTree tree;
  const std::string dir = tree.Dir("d");
  const std::string name = dir + "\\aux.txt";
  const std::string other = tree.File("d/other.txt", "x");
  {
    // The prefix is written out by hand so that the fixture does not rest on the conversion being
    // tested. The handle shares nothing and is closed within this block, as the services below
    // have to open the file.
    HANDLE h = CreateFileW((L"\\\\?\\" + platform::win::ToWide(name)).c_str(), GENERIC_WRITE, 0,
                           nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(h, "hello!", 6, &written, nullptr));
    CloseHandle(h);
  }
  EXPECT_EQ(ListAll(dir).count("aux.txt"), 1u);
  EXPECT_TRUE(platform::FileExists(name));
  EXPECT_FALSE(platform::DirectoryExists(name));
  // This fails for a missing file too, because -1 has the directory bit set.
  EXPECT_EQ(platform::GetFileAttrs(name) & platform::kFileAttrDirectory, 0);
  EXPECT_EQ(platform::GetFileSizeNoOpen(name), 6);
  platform::FileTimes times;
  EXPECT_TRUE(platform::GetEntryTimes(name, times));
  EXPECT_NEAR(times.LastWrite, platform::LocalNow(), 1.0);
  platform::FileStatus status;
  ASSERT_TRUE(platform::QueryFileStatus(name, status));
  EXPECT_EQ(status.Size, 6);
  EXPECT_TRUE(platform::MayExecute(name));
  const auto id = platform::GetFileIdentity(name);
  ASSERT_TRUE(id.has_value());
  EXPECT_NE(id, platform::GetFileIdentity(other));
  // A different spelling of the same path has to lead to the same file, which requires the "." to
  // be resolved before the prefix is added.
  EXPECT_EQ(id, platform::GetFileIdentity(dir + "\\.\\aux.txt"));
  const platform::FileHandle handle =
      platform::FileOpen(name, platform::kAccessRead, platform::kShareRead);
  ASSERT_NE(handle, platform::kInvalidFileHandle);
  // The zero fill ends the text after the six bytes read, so the buffer can be turned into a
  // string below.
  char buffer[16] = {};
  EXPECT_EQ(platform::FileRead(handle, buffer, sizeof buffer), 6);
  platform::FileClose(handle);
  EXPECT_EQ(std::string(buffer), "hello!");
  // A directory named like a device.
  const std::string con = dir + "\\con";
  ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + platform::win::ToWide(con)).c_str(), nullptr));
  EXPECT_TRUE(platform::DirectoryExists(con));
  EXPECT_EQ(platform::CheckDirectory(con).Kind, platform::DirectoryCheck::kDirectory);
  // Removed through the long form too: the tree's own clean-up would meet the devices.
  EXPECT_TRUE(DeleteFileW((L"\\\\?\\" + platform::win::ToWide(name)).c_str()));
  EXPECT_TRUE(RemoveDirectoryW((L"\\\\?\\" + platform::win::ToWide(con)).c_str()));
}

TEST(FileSystem, ListingThroughTheLongPathForm) {
  TempTree tree;
  tree.File("x.exe");
  // The pattern already carries the prefix, so it has to be used as it stands rather than be given
  // a second one.
  const auto entries = ListAll(std::string(platform::LongPathPrefix()) + tree.Root());
  EXPECT_EQ(entries.count("x.exe"), 1u);
}

#else

TEST(FileSystem, LinuxPathConventions) {
  EXPECT_EQ(platform::PathDelimiter(), '/');
  EXPECT_EQ(platform::LongPathPrefix(), "");
  EXPECT_FALSE(platform::FileNamesIgnoreCase());
  // A trailing slash is kept, but a trailing "." disappears together with the slash before it.
  // Extra ".." steps stop at the root, and repeated slashes shrink to one, even at the start.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"/a/./b/../c.txt", "/a/c.txt"}, {"/../..", "/"},      {"//x///y", "/x/y"},
      {"/a/b/", "/a/b/"},              {"/a/b/.", "/a/b"},   {"/", "/"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::ExpandFileName(c.in), c.out) << c.in;
}

TEST(FileSystem, ExpandFileNameLeavesLinksUnresolved) {
  TempTree tree;
  tree.Dir("real/inner");
  ASSERT_EQ(symlink(tree.Path("real/inner").c_str(), tree.Path("link").c_str()), 0);
  // The text "link/.." cancels out, which gives "f" beside the link. Following the link first
  // would lead into real/inner and from there up to real/f, a different file.
  EXPECT_EQ(platform::ExpandFileName(tree.Path("link/../f")), tree.Path("f"));
}

// Attribute bits that Linux derives from statx, one fixture per rule.
TEST(FileSystem, LinuxAttributeBits) {
  TempTree tree;
  const std::string plain = tree.File("plain");
  const std::string hidden = tree.File(".hidden");
  const std::string dir = tree.Dir("dir");
  ASSERT_EQ(symlink(plain.c_str(), tree.Path("to-file").c_str()), 0);
  ASSERT_EQ(symlink(dir.c_str(), tree.Path("to-dir").c_str()), 0);
  ASSERT_EQ(symlink(tree.Path("nothing").c_str(), tree.Path("dangling").c_str()), 0);
  ASSERT_EQ(mkfifo(tree.Path("fifo").c_str(), 0644), 0);
  // These values are compared whole, not masked with kKind, so an unexpected extra bit fails. The
  // normal bit stands alone where no other applies, which includes the FIFO; a leading dot gives
  // the hidden bit; a link gains the directory bit only if it leads to a directory.
  const struct {
    std::string name;
    std::int32_t attrs;
  } cases[] = {
      {plain, platform::kFileAttrNormal},
      {hidden, platform::kFileAttrHidden},
      {dir, platform::kFileAttrDirectory},
      {tree.Path("to-file"), platform::kFileAttrReparsePoint},
      {tree.Path("to-dir"), platform::kFileAttrReparsePoint | platform::kFileAttrDirectory},
      {tree.Path("dangling"), platform::kFileAttrReparsePoint},
      {tree.Path("fifo"), platform::kFileAttrNormal},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::GetFileAttrs(c.name), c.attrs) << c.name;

  // The listing has to agree with the lookups by name. Only the kind bits are compared here.
  const auto listed = ListAll(tree.Root());
  EXPECT_EQ(listed.at("to-file") & kKind, platform::kFileAttrReparsePoint);
  EXPECT_EQ(listed.at("to-dir") & kKind, kKind);
  EXPECT_EQ(listed.at("dangling") & kKind, platform::kFileAttrReparsePoint);
  EXPECT_EQ(listed.at("fifo") & kKind, 0);
}

// A link exists, and has attributes and times, by itself; its size follows it.
TEST(FileSystem, LinuxSymbolicLinks) {
  TempTree tree;
  const std::string target = tree.File("target", "123456789");
  const std::string dir = tree.Dir("dir");
  ASSERT_EQ(symlink(target.c_str(), tree.Path("link").c_str()), 0);
  ASSERT_EQ(symlink(tree.Path("nothing").c_str(), tree.Path("dangling").c_str()), 0);
  // A link to itself can never be followed to an end. It has to behave like the dangling one:
  // present as a link, with no target to report on.
  ASSERT_EQ(symlink(tree.Path("loop").c_str(), tree.Path("loop").c_str()), 0);
  ASSERT_EQ(symlink(dir.c_str(), tree.Path("to-dir").c_str()), 0);

  platform::FileStatus link;
  ASSERT_TRUE(platform::QueryFileStatus(tree.Path("link"), link));
  // The nine bytes are the target's, although the attributes on the next line are those of the
  // link.
  EXPECT_EQ(link.Size, 9);
  EXPECT_EQ(link.Attrs, platform::kFileAttrReparsePoint);

  // The query succeeds for these because the link itself exists. Only the size needs the target,
  // and it reads -1 as unknown, so a caller cannot take success to mean that the size is valid.
  for (const char* broken : {"dangling", "loop"}) {
    platform::FileStatus status;
    EXPECT_TRUE(platform::FileExists(tree.Path(broken))) << broken;
    ASSERT_TRUE(platform::QueryFileStatus(tree.Path(broken), status)) << broken;
    EXPECT_EQ(status.Size, -1) << broken;
    EXPECT_EQ(status.Attrs, platform::kFileAttrReparsePoint) << broken;
    EXPECT_TRUE(status.HasTimes) << broken;
    EXPECT_EQ(platform::GetFileSizeNoOpen(tree.Path(broken)), -1) << broken;
    EXPECT_FALSE(platform::DirectoryExists(tree.Path(broken))) << broken;
  }

  platform::FileStatus dirLink;
  EXPECT_FALSE(platform::FileExists(tree.Path("to-dir")));
  EXPECT_TRUE(platform::DirectoryExists(tree.Path("to-dir")));
  // A link to a directory is turned down just as a directory is, since this query answers for
  // files.
  EXPECT_FALSE(platform::QueryFileStatus(tree.Path("to-dir"), dirLink));

  // The link's own times: its target can be years older.
  tree.SetWriteTime("target", TempTree::UtcTime(2001, 6, 1));
  platform::FileTimes linkTimes, targetTimes;
  ASSERT_TRUE(platform::GetEntryTimes(tree.Path("link"), linkTimes));
  ASSERT_TRUE(platform::GetEntryTimes(target, targetTimes));
  EXPECT_GT(linkTimes.LastWrite - targetTimes.LastWrite, 365.0);
}

// Identify settles a listed entry's kind and reads the identity of what it
// leads to, as GetFileIdentity does by name; files are left alone.
TEST(FileSystem, LinuxListingIdentifiesItsDirectories) {
  TempTree tree;
  const std::string dir = tree.Dir("top/dir");
  tree.File("top/file");
  ASSERT_EQ(symlink(dir.c_str(), tree.Path("top/to-dir").c_str()), 0);
  ASSERT_EQ(symlink(tree.Path("top/file").c_str(), tree.Path("top/to-file").c_str()), 0);
  ASSERT_EQ(symlink(tree.Path("nothing").c_str(), tree.Path("top/dangling").c_str()), 0);

  platform::DirectoryListing listing(tree.Path("top") + "/*");
  ASSERT_TRUE(listing.IsOpen());
  std::map<std::string, platform::DirEntry> entries;
  platform::DirEntry entry;
  while (listing.Next(entry)) {
    // Takes the place of ResolveEntryKind here: after this call the entry's kind is no longer
    // pending, whether or not an identity was read.
    listing.Identify(entry);
    entries[entry.Name] = entry;
  }
  const auto dirId = platform::GetFileIdentity(dir);
  ASSERT_TRUE(dirId.has_value());
  // Being identified means that the question was settled, not that an identity was found: the
  // dangling link is identified but has none. The link to a file carries its target's identity,
  // while the plain file is not identified at all.
  const struct {
    const char* name;
    bool identified, isDir;
    std::optional<platform::FileIdentity> id;
  } cases[] = {
      {"dir", true, true, dirId},
      {"to-dir", true, true, dirId},
      {"to-file", true, false, platform::GetFileIdentity(tree.Path("top/file"))},
      {"dangling", true, false, std::nullopt},
      {"file", false, false, std::nullopt},
  };
  for (const auto& c : cases) {
    const platform::DirEntry& e = entries.at(c.name);
    EXPECT_EQ(e.Identified, c.identified) << c.name;
    EXPECT_FALSE(e.KindPending) << c.name;
    EXPECT_EQ((e.Attrs & platform::kFileAttrDirectory) != 0, c.isDir) << c.name;
    EXPECT_EQ(e.Identity, c.id) << c.name;
  }
}

// Execute permission: the effective user's access check for MayExecute
// (root too needs a bit), any of the three bits for the status; a link
// answers for its target.
TEST(FileSystem, LinuxExecutePermission) {
  TempTree tree;
  const bool root = geteuid() == 0;
  // For mode 0641 the owner's bits are 6, without execute, and only others have it. The status
  // reports the bit since one of the three is set, but the owner may not run the file. Root may,
  // because one bit is enough; for 0644 there is none, so even root is refused.
  const struct {
    const char* name;
    mode_t mode;
    bool bit, mayRun;
  } cases[] = {
      {"owner-x", 0700, true, true},
      {"all-x", 0755, true, true},
      // The owner's own bits decide for the owner; root may run it.
      {"others-x", 0641, true, root},
      {"plain", 0644, false, false},
  };
  for (const auto& c : cases) {
    const std::string file = tree.File(c.name);
    ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
    platform::FileStatus status;
    ASSERT_TRUE(platform::QueryFileStatus(file, status));
    EXPECT_EQ(status.ExecuteBit, c.bit) << c.name;
    EXPECT_EQ(platform::MayExecute(file), c.mayRun) << c.name;
  }
  ASSERT_EQ(symlink(tree.Path("all-x").c_str(), tree.Path("to-x").c_str()), 0);
  ASSERT_EQ(symlink(tree.Path("nothing").c_str(), tree.Path("dangling").c_str()), 0);
  const std::string dir = tree.Dir("dir");
  ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
  // The directory and the FIFO both carry execute bits, so the mode alone cannot settle the
  // answer: the name also has to lead to a regular file.
  ASSERT_EQ(mkfifo(tree.Path("fifo").c_str(), 0755), 0);
  platform::FileStatus link;
  ASSERT_TRUE(platform::QueryFileStatus(tree.Path("to-x"), link));
  EXPECT_TRUE(link.ExecuteBit);
  EXPECT_TRUE(platform::MayExecute(tree.Path("to-x")));
  for (const char* never : {"dangling", "dir", "fifo"})
    EXPECT_FALSE(platform::MayExecute(tree.Path(never))) << never;
}

// FIFOs and devices report what statx says and are never opened, so nothing
// here can block.
TEST(FileSystem, LinuxFifoAndDeviceAreNeverOpened) {
  TempTree tree;
  ASSERT_EQ(mkfifo(tree.Path("pipe").c_str(), 0644), 0);
  // The pipe has no writer, so an ordinary open for reading would wait without end and hang the
  // test. Both names report a size of 0, not the -1 of a missing file.
  for (const std::string& name : {tree.Path("pipe"), std::string("/dev/null")}) {
    platform::FileStatus status;
    ASSERT_TRUE(platform::QueryFileStatus(name, status)) << name;
    EXPECT_EQ(status.Size, 0) << name;
    EXPECT_TRUE(status.HasTimes) << name;
    EXPECT_TRUE(platform::FileExists(name)) << name;
    EXPECT_EQ(platform::GetFileSizeNoOpen(name), 0) << name;
  }
}

// The single-name lookup takes the name literally: '*' and '?' are ordinary
// characters of a Linux file name.
TEST(FileSystem, LinuxSingleNameLookupNeverGlobs) {
  TempTree tree;
  // Each pattern used below would match one of these files if it were expanded: "?b" matches "ab",
  // and "x*" matches "xy". A lookup that finds nothing for them has taken the characters
  // literally.
  tree.File("a*");
  tree.File("ab");
  tree.File("xy");
  // The old date tells the file named "a*" from "ab", which the same text would match as a pattern
  // and which has just been written.
  tree.SetWriteTime("a*", TempTree::UtcTime(2001, 6, 1));
  platform::FileTimes times;
  ASSERT_TRUE(platform::GetEntryTimes(tree.Path("a*"), times));
  EXPECT_EQ(platform::DecodeDateTime(times.LastWrite).Year, 2001);
  EXPECT_FALSE(platform::GetEntryTimes(tree.Path("x*"), times));
  EXPECT_FALSE(platform::GetEntryTimes(tree.Path("?b"), times));
  // The single-name form of a listing too.
  std::vector<std::string> delivered;
  for (const char* name : {"a*", "x*", "?b"}) {
    platform::DirectoryListing listing(tree.Path(name));
    platform::DirEntry entry;
    while (listing.Next(entry)) delivered.push_back(entry.Name);
  }
  EXPECT_EQ(delivered, std::vector<std::string>{"a*"});
}

// The single-name form settles a link's kind and identifies what an entry
// leads to as a listing does, with no descriptor of the directory.
TEST(FileSystem, LinuxSingleNameListingOfLinks) {
  TempTree tree;
  const std::string dir = tree.Dir("top/dir");
  const std::string file = tree.File("top/file");
  ASSERT_EQ(symlink(dir.c_str(), tree.Path("top/to-dir").c_str()), 0);
  ASSERT_EQ(symlink(file.c_str(), tree.Path("top/to-file").c_str()), 0);
  // The target is held by reference, which is valid because the two path strings are declared
  // before the table and outlive it.
  const struct {
    const char* name;
    std::int32_t kind;
    const std::string& target;
  } cases[] = {
      {"to-dir", platform::kFileAttrReparsePoint | platform::kFileAttrDirectory, dir},
      {"to-file", platform::kFileAttrReparsePoint, file},
      {"dir", platform::kFileAttrDirectory, dir},
  };
  for (const auto& c : cases) {
    const std::string pattern = tree.Path("top") + "/" + c.name;
    platform::DirectoryListing listing(pattern);
    platform::DirEntry entry;
    ASSERT_TRUE(listing.Next(entry)) << c.name;
    EXPECT_EQ(entry.Name, c.name);
    // Resolving works on a copy so that Identify, further down, still receives the entry as Next
    // delivered it. The two ways of settling a kind are thus checked independently.
    platform::DirEntry resolved = entry;
    platform::ResolveEntryKind(pattern, resolved);
    EXPECT_EQ(resolved.Attrs & kKind, c.kind) << c.name;
    listing.Identify(entry);
    EXPECT_EQ(entry.Attrs & kKind, c.kind) << c.name;
    EXPECT_TRUE(entry.Identified) << c.name;
    EXPECT_EQ(entry.Identity, platform::GetFileIdentity(c.target)) << c.name;
    // The single-name form ends after its one entry.
    EXPECT_FALSE(listing.Next(entry)) << c.name;
  }
}

TEST(FileSystem, LinuxNamesThatAreNotUtf8AreListedByteForByte) {
  TempTree tree;
  // The bytes FF and FE occur nowhere in UTF-8, and C3 needs a continuation byte that "(" is not.
  // A listing that decoded or repaired names would change them, and the file could no longer be
  // found by the name delivered.
  const std::string name = "bad-\xff\xfe-\xc3(.bin";
  const std::string path = tree.Root() + "/" + name;
  const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  close(fd);
  const auto entries = ListAll(tree.Root());
  EXPECT_EQ(entries.count(name), 1u);
  EXPECT_TRUE(platform::FileExists(path));
}

// Converted to local time: 12:00 UTC is 13:00 one hour east of UTC.
TEST(FileSystem, LinuxTimesAreLocal) {
  TempTree tree;
  const std::string file = tree.File("t");
  // Access and write time get the same moment, so that the last check can show that both are
  // converted alike.
  const struct timespec times[2] = {{1705320000, 250'000'000}, {1705320000, 250'000'000}};
  ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);  // 2024-01-15 12:00:00.250 UTC

  const char* saved = std::getenv("TZ");
  // The text is copied before setenv can invalidate the pointer. Whether the variable was set at
  // all is remembered through the pointer, as an unset TZ has to be unset again rather than made
  // empty.
  const std::string savedTz = saved ? saved : "";
  // In this notation the number is what must be added to local time to reach UTC, so -1 means a
  // zone one hour ahead. No daylight-saving rule is given, so the offset is fixed.
  setenv("TZ", "XST-1", 1);
  tzset();
  platform::FileTimes got;
  // The result is only stored at this point. A failing ASSERT would leave the function at once and
  // let the changed zone leak into later tests.
  const bool ok = platform::GetEntryTimes(file, got);
  if (saved)
    setenv("TZ", savedTz.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();

  ASSERT_TRUE(ok);
  const TDateTimeParts w = platform::DecodeDateTime(got.LastWrite);
  EXPECT_EQ(w.Year, 2024);
  EXPECT_EQ(w.Month, 1);
  EXPECT_EQ(w.Day, 15);
  EXPECT_EQ(w.Hour, 13);
  EXPECT_EQ(w.Minute, 0);
  EXPECT_EQ(w.Millisecond, 250);
  EXPECT_DOUBLE_EQ(got.LastAccess, got.LastWrite);
}

// The creation time is the birth time (or the status change where there is
// none), never the modification time.
TEST(FileSystem, LinuxCreationTimeIsNotTheWriteTime) {
  TempTree tree;
  const std::string file = tree.File("c");
  const struct timespec old[2] = {{946684800, 0}, {946684800, 0}};  // 2000-01-01
  // Setting the write time back does not move the birth time, and it sets the status change time
  // to now. Either source of the creation time is therefore recent, while the write time is years
  // old.
  ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), old, 0), 0);
  platform::FileTimes times;
  ASSERT_TRUE(platform::GetEntryTimes(file, times));
  EXPECT_NEAR(times.Creation, platform::LocalNow(), 1.0);
  EXPECT_LT(times.LastWrite, times.Creation - 365.0);
}

// A tree deeper than a path may be (PATH_MAX, 4096 bytes): made and removed
// with *at calls, since no whole path reaches its bottom.
class DeepTree {
 public:
  // Goes down one level at a time, creating and opening each directory relative to the descriptor
  // of its parent, which is then closed, so only one level is held open. The full path is only
  // recorded as text. An open that fails makes the descriptor negative and ends the loop.
  explicit DeepTree(const std::string& root) : root_(root) {
    int fd = open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    path_ = root;
    for (int i = 0; i < kLevels && fd >= 0; ++i) {
      // The 200 letters make the path grow quickly while each single name stays under the usual
      // limit of 255 bytes.
      const std::string name = "d" + std::to_string(i) + std::string(200, 'x');
      // The result is not looked at, because a directory that could not be made shows up in the
      // openat that follows.
      mkdirat(fd, name.c_str(), 0755);
      const int next = openat(fd, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      close(fd);
      fd = next;
      path_ += '/' + name;
    }
    if (fd < 0) return;
    const int file = openat(fd, "deep.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (file >= 0) {
      // Set only once all five bytes are in the file at the bottom. Any earlier failure leaves it
      // false, so a test has to check Made before it relies on the path.
      made_ = write(file, "deep!", 5) == 5;
      close(file);
    }
    close(fd);
  }
  // Only the top level, "d0" followed by its letters, has to be named, and rm takes the levels
  // below with it. The star stands outside the quotes so that the shell expands it.
  ~DeepTree() { std::system(("rm -rf '" + root_ + "'/d0x*").c_str()); }

  bool Made() const { return made_; }
  std::string Dir() const { return path_; }

 private:
  static constexpr int kLevels = 25;  // 25 x 202 bytes: beyond 4096
  std::string root_;
  std::string path_;
  bool made_ = false;
};

// Every call that takes a name reaches a file whose path is longer than the
// system accepts in one piece.
TEST(FileSystem, LinuxPathsLongerThanTheSystemTakes) {
  TempTree tree;
  // Declared after the tree and so destroyed before it: the deep directories are gone when the
  // tree cleans up.
  DeepTree deep(tree.Root());
  ASSERT_TRUE(deep.Made());
  const std::string dir = deep.Dir();
  const std::string file = dir + "/deep.txt";
  // Ten levels add 203 bytes each with their slash and fifteen add 204, together 5,090, and the
  // file name adds 9. The length is thus above 5000 whatever the root is, and well above 4096.
  ASSERT_GT(file.size(), 5000u);

  EXPECT_TRUE(platform::DirectoryExists(dir));
  EXPECT_EQ(platform::DirectoryUseError(dir, true), "");
  EXPECT_EQ(platform::DirectoryUseError(dir, false), "");
  EXPECT_TRUE(platform::FileExists(file));
  EXPECT_EQ(platform::GetFileSizeNoOpen(file), 5);
  platform::FileStatus status;
  ASSERT_TRUE(platform::QueryFileStatus(file, status));
  EXPECT_EQ(status.Size, 5);
  EXPECT_TRUE(status.HasTimes);
  platform::FileStatusReader reader;
  for (int i = 0; i < 2; ++i) {  // the first by name, the second through a handle
    platform::FileStatus again;
    ASSERT_TRUE(reader.Query(file, again));
    EXPECT_EQ(again.Size, 5);
  }

  std::vector<std::string> names;
  platform::DirectoryListing listing(Pattern(dir));
  ASSERT_TRUE(listing.IsOpen());
  platform::DirEntry entry;
  while (listing.Next(entry)) names.push_back(entry.Name);
  EXPECT_NE(std::find(names.begin(), names.end(), "deep.txt"), names.end());
  // The same long path, now in the single-name form, where the last component is the file itself.
  EXPECT_TRUE(platform::DirectoryListing(file).IsOpen());

  // Receives the system's explanation when the open fails, which the assertion then prints.
  std::string reason;
  const platform::FileHandle handle = platform::FileOpen(file, platform::kAccessRead,
                                                         platform::kShareRead, &reason);
  ASSERT_NE(handle, platform::kInvalidFileHandle) << reason;
  char data[8] = {};
  EXPECT_EQ(platform::FileRead(handle, data, sizeof data), 5);
  EXPECT_EQ(std::string(data, 5), "deep!");
  platform::FileClose(handle);
}

// A missing piece on the way down fails with the system's reason, as a
// short path would.
TEST(FileSystem, LinuxLongPathWithAMissingPiece) {
  TempTree tree;
  // Each round adds 201 bytes, and none of these directories exists, so the walk has to fail at
  // the first one.
  std::string missing = tree.Root();
  while (missing.size() < 5000) missing += "/" + std::string(200, 'm');
  std::string reason;
  EXPECT_EQ(platform::FileOpen(missing, platform::kAccessRead, platform::kShareRead, &reason),
            platform::kInvalidFileHandle);
  // Passing the whole path to the system in one piece would give the complaint that the name is
  // too long. This text shows that the path was walked in parts and that the real cause came back
  // to the caller.
  EXPECT_EQ(reason, "No such file or directory");
  platform::FileStatus status;
  EXPECT_FALSE(platform::QueryFileStatus(missing, status));
  EXPECT_FALSE(platform::DirectoryExists(missing));
}

#endif

}  // namespace
