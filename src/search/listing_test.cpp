#include "search/listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DirListing, LongPathForms) {
  if (platform::LongPathPrefix().empty()) {
    // On Linux the long form of a path is the path itself.
    EXPECT_EQ(ToLongPath("/usr/bin"), "/usr/bin");
    EXPECT_EQ(FromLongPath("/usr/bin"), "/usr/bin");
    return;
  }
  const struct {
    const char* in;
    const char* out;
  } toLong[] = {
      {"C:\\Tools", "\\\\?\\C:\\Tools"},
      {"\\\\server\\share", "\\\\server\\share"},
      {"\\\\?\\C:\\x", "\\\\?\\C:\\x"},
      {"C:/Tools/bin/", "\\\\?\\C:\\Tools\\bin\\"},
      // Normalised before the prefix, which turns normalising off.
      {"C:\\a\\\\b\\.\\c\\..\\d", "\\\\?\\C:\\a\\b\\d"},
      {"rel\\dir", "rel\\dir"},                      // the long form needs a full path
      {".", "."},
  };
  for (const auto& c : toLong) EXPECT_EQ(ToLongPath(c.in), c.out) << c.in;
  EXPECT_EQ(FromLongPath("\\\\?\\C:\\Tools\\a.exe"), "C:\\Tools\\a.exe");
  EXPECT_EQ(FromLongPath("C:\\Tools"), "C:\\Tools");
  EXPECT_EQ(FromLongPath("X:\\\\?\\y"), "X:y");  // the first occurrence, wherever it is
}

TEST(DirListing, EntryKinds) {
  using platform::DirEntry;
  const std::int32_t dir = platform::kFileAttrDirectory, link = platform::kFileAttrReparsePoint;
  auto entry = [](const char* name, std::int32_t attrs) {
    DirEntry e;
    e.Name = name;
    e.Attrs = attrs;
    return e;
  };
  const struct {
    DirEntry entry;
    bool fileNoLinks, fileLinks, dirNoLinks, dirLinks;
  } cases[] = {
      {entry("a.exe", 0x20), true, true, false, false},
      {entry("sub", dir), false, false, true, true},
      {entry(".", dir), false, false, false, false},
      {entry("..", dir), false, false, false, false},
      {entry("ln", link), false, true, false, false},
      {entry("dl", dir | link), false, false, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsFileEntry(c.entry, false), c.fileNoLinks) << c.entry.Name;
    EXPECT_EQ(IsFileEntry(c.entry, true), c.fileLinks) << c.entry.Name;
    EXPECT_EQ(IsDirEntry(c.entry, false), c.dirNoLinks) << c.entry.Name;
    EXPECT_EQ(IsDirEntry(c.entry, true), c.dirLinks) << c.entry.Name;
  }
}

}  // namespace

namespace {

// Name order compares the upper-cased names, then the bytes, whatever the
// order the names came in (as given, already sorted, reversed): names that
// differ only after their first eight bytes, a name and its prefix, letter
// case twins and non-ASCII letters included.
TEST(DirListing, NameOrderWhateverTheOrderNamesComeIn) {
  const std::vector<std::string> expected = {
      "",          "a",          "abcdefgh",   "ABCDEFGH!",  "abcdefghi",    "fil",
      "file",      "file0",      "FILE0001.DLL", "file0001.dll", "file0001.exe", "Ä",
      "é",
  };
  std::vector<std::string> given = {"file0001.exe", "é",         "fil",       "ABCDEFGH!",
                                    "a",            "file0",     "",          "FILE0001.DLL",
                                    "abcdefghi",    "file",      "Ä",         "file0001.dll",
                                    "abcdefgh"};
  std::vector<std::string> reversed(expected.rbegin(), expected.rend());
  for (std::vector<std::string> names : {given, expected, reversed}) {
    search::SortNames(names);
    EXPECT_EQ(names, expected);
  }
}

}  // namespace
