/*
 * Checks file information against real files, directories and links, and attribute letters against
 * a fixed table. The tests follow GetFileInfo's order of work: it resets the record, asks for the
 * status, then fills the name parts and, unless only names are wanted, the rest. Failed lookups
 * are therefore checked for what they leave in their outputs as well as for their result. The last
 * tests are left out on Windows, since they rely on dot files, symbolic links and /dev.
 */
#include "search/file_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/clock.h"
#include "platform/filesystem.h"
#include "platform/temp_tree_for_tests.h"

namespace {

// Expects the state GetFileInfo leaves when it returns false. Attrs must be -1 rather than 0,
// because 0 is also what a file with no attribute bits would give.
void ExpectReset(const TFileInfoRec& info) {
  EXPECT_EQ(info.FullName, "");
  EXPECT_EQ(info.FileName, "");
  EXPECT_EQ(info.Ext, "");
  EXPECT_FALSE(info.AttrsValid);
  EXPECT_EQ(info.Attrs, -1);
  EXPECT_EQ(info.Size, 0);
  EXPECT_EQ(info.LastWriteTime, 0);
}

TEST(FileInfo, NameParts) {
  TempTree tree;
  const std::string dir = tree.Dir("x");
  const char sep = platform::PathDelimiter();
  const struct {
    const char* name;
    const char* base;
    const char* ext;
  } cases[] = {
      {"archive.tar.gz", "archive.tar", "gz"},
      {".profile", ".profile", ""},
      {"noext", "noext", ""},
      {"a.b.c.exe", "a.b.c", "exe"},
  };
  // The last dot splits the name unless it comes first: in "archive.tar.gz" it is at index 11, so
  // the base is "archive.tar", while in ".profile" it is at index 0 and the whole name stays the
  // base.
  for (const auto& c : cases) {
    const std::string path = tree.File(std::string("x/") + c.name);
    TFileInfoRec info;
    ASSERT_TRUE(GetFileInfo(path, info, true)) << c.name;
    EXPECT_EQ(info.FullName, path);
    EXPECT_EQ(info.Dir, dir);
    EXPECT_EQ(info.Path, dir + sep);
    EXPECT_EQ(info.FileName, c.name);
    EXPECT_EQ(info.BaseName, c.base) << c.name;
    EXPECT_EQ(info.Ext, c.ext) << c.name;
    // Names only: nothing else is read.
    EXPECT_FALSE(info.AttrsValid);
    EXPECT_EQ(info.Attrs, -1);
    // The status is queried even here, to learn whether the file exists, but it is not copied into
    // the record.
    EXPECT_EQ(info.Size, 0);
    EXPECT_EQ(info.CreationTime, 0);
    EXPECT_EQ(info.LastWriteTime, 0);
    EXPECT_EQ(info.LastAccessTime, 0);
  }
}

TEST(FileInfo, DirectoriesAndMissingFilesGiveFalseAndTheResetRecord) {
  TempTree tree;
  for (const std::string& name : {tree.Dir("d"), tree.Path("missing"), std::string()}) {
    TFileInfoRec info;
    // Stale values show that the record is reset even when the lookup fails, so a caller may reuse
    // one record.
    info.FullName = "old";
    info.Size = 99;
    EXPECT_FALSE(GetFileInfo(name, info, false)) << name;
    ExpectReset(info);
  }
}

TEST(FileInfo, FullInformation) {
  TempTree tree;
  const std::string file = tree.File("data.bin", std::string(2048, 'q'));
  std::filesystem::permissions(tree.Native("data.bin"), std::filesystem::perms::owner_write |
                                                            std::filesystem::perms::group_write |
                                                            std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
  TFileInfoRec info;
  const bool ok = GetFileInfo(file, info, false);
  // Write permission comes back before the first assertion: ASSERT_TRUE leaves the test when it
  // fails, and the file would otherwise stay read-only while the tree is cleaned up.
  std::filesystem::permissions(tree.Native("data.bin"), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(info.AttrsValid);
  EXPECT_TRUE(info.IsReadOnly);
  EXPECT_FALSE(info.IsHidden);
  EXPECT_FALSE(info.IsSystem);
  EXPECT_EQ(info.Attrs & platform::kFileAttrDirectory, 0);
  EXPECT_EQ(info.Size, 2048);
  const TDateTime now = platform::LocalNow();
  // A time left at its reset value of 0 would fall far outside this tolerance.
  EXPECT_NEAR(info.LastWriteTime, now, 1.0);
  EXPECT_NEAR(info.LastAccessTime, now, 1.0);
  EXPECT_NEAR(info.CreationTime, now, 1.0);
}

TEST(FileInfo, SizeByName) {
  TempTree tree;
  EXPECT_EQ(GetFileSizeByName(tree.File("seven", "1234567")), 7);
  EXPECT_EQ(GetFileSizeByName(tree.File("empty")), 0);
  EXPECT_EQ(GetFileSizeByName(tree.Path("missing")), 0);
  EXPECT_EQ(GetFileSizeByName(tree.Dir("dir")), 0);  // no file
}

TEST(FileInfo, TimesByName) {
  TempTree tree;
  const std::string file = tree.File("t");
  // A date in mid-year stays in 2015 whatever the local time zone, as the times come back in local
  // time.
  tree.SetWriteTime("t", TempTree::UtcTime(2015, 7, 1));
  TDateTime c = -1, a = -1, w = -1;
  ASSERT_TRUE(GetFileTimes(file, c, a, w));
  EXPECT_EQ(platform::DecodeDateTime(w).Year, 2015);
  EXPECT_GT(c, 0);
  EXPECT_GT(a, 0);

  // Starting from -1 tells outputs left untouched from outputs set to 0.
  TDateTime c2 = -1, a2 = -1, w2 = -1;
  EXPECT_FALSE(GetFileTimes(tree.Path("missing"), c2, a2, w2));
  EXPECT_EQ(c2, -1);
  EXPECT_EQ(a2, -1);
  EXPECT_EQ(w2, -1);
}

TEST(FileInfo, AttributeLetters) {
  const struct {
    std::int32_t attrs;
    const char* placeholder;
    bool extended;
    const char* text;
  } cases[] = {
      {0x21, "-", false, "--RA"},
      {0x400, "-", true, "----L--"},
      {0x27, ".", false, "HSRA"},
      {0x4C27, "", true, "HSRALCE"},
      {0, "", true, ""},
      {0x80, "<>", false, "<><><><>"},
      {-1, "-", true, "HSRALCE"},
  };
  // Each clear bit adds the whole placeholder, so 0x80, which has no letter, gives "<>" four
  // times, and an empty placeholder drops the position. 0x21 is 0x20 and 0x1, hence "--RA".
  for (const auto& c : cases)
    EXPECT_EQ(FileAttrsToStr(c.attrs, c.placeholder, c.extended), c.text) << c.attrs;
}

#ifndef _WIN32

TEST(FileInfo, LinuxHiddenFileAndLinks) {
  TempTree tree;
  const std::string hidden = tree.File(".rc", "abc");
  std::filesystem::create_symlink(hidden, tree.Native("link"));
  std::filesystem::create_symlink(tree.Path("gone"), tree.Native("dangling"));

  TFileInfoRec info;
  ASSERT_TRUE(GetFileInfo(hidden, info, false));
  EXPECT_TRUE(info.IsHidden);
  EXPECT_EQ(info.BaseName, ".rc");

  // A link: its own attributes, the target's size.
  ASSERT_TRUE(GetFileInfo(tree.Path("link"), info, false));
  // Equality, not a bit test: nothing of the hidden target's attributes may show through the link.
  EXPECT_EQ(info.Attrs, platform::kFileAttrReparsePoint);
  EXPECT_FALSE(info.IsHidden);
  EXPECT_EQ(info.Size, 3);

  // A dangling link is a file whose size cannot be read.
  ASSERT_TRUE(GetFileInfo(tree.Path("dangling"), info, false));
  EXPECT_EQ(info.Size, -1);
  EXPECT_TRUE(info.AttrsValid);
  EXPECT_GT(info.LastWriteTime, 0);
  // A missing name gives 0, but a dangling link counts as existing, so its unreadable size gives
  // -1.
  EXPECT_EQ(GetFileSizeByName(tree.Path("dangling")), -1);
}

// Name parts follow the Linux separator only: '\' and ':' are ordinary
// characters of a file name there.
TEST(FileInfo, LinuxNamePartsUseOnlyTheSlash) {
  TempTree tree;
  const std::string file = tree.File("a:b\\c.txt");
  TFileInfoRec info;
  ASSERT_TRUE(GetFileInfo(file, info, true));
  // Splitting at the Windows delimiters as well would leave only "c.txt".
  EXPECT_EQ(info.FileName, "a:b\\c.txt");
  EXPECT_EQ(info.Dir, tree.Root());
  EXPECT_EQ(info.Ext, "txt");
}

// A device is reported with what the file system says about it (FIFOs, which
// would block an open, are covered by the platform tests).
TEST(FileInfo, LinuxDeviceIsReportedAsAFile) {
  TFileInfoRec info;
  ASSERT_TRUE(GetFileInfo("/dev/null", info, false));
  EXPECT_EQ(info.Size, 0);
  EXPECT_EQ(info.FileName, "null");
  EXPECT_EQ(info.Dir, "/dev");
  EXPECT_EQ(GetFileSizeByName("/dev/null"), 0);
}

#endif

}  // namespace
