#include "pathenv/dir_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pathenv/path_list.h"
#include "console/console_testing.h"
#include "console/output.h"
#include "platform/filesystem.h"
#include "platform/process.h"

namespace {

using console_testing::Native;
using console_testing::Readable;
using console_testing::ScopedConsole;

std::vector<std::string> Items(const TVXStrList& list) { return list.ToArray(); }

// A PATH value from entries, joined with this platform's separator.
std::string PathOf(const std::vector<std::string>& entries) {
  std::string value;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) value += platform::PathListSeparator();
    value += entries[i];
  }
  return value;
}

const std::string D(1, platform::PathDelimiter());

TEST(SplitStrToList, KeepsInnerEmptyPiecesButNotATrailingOne) {
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"a; b;;c;", {"a", "b", "", "c"}},
      {";a", {"", "a"}},
      {"  a  ;  ;  b  ", {"a", "", "b"}},
      {"", {}},
      {"   ", {}},
      {";", {""}},
      {";;", {"", ""}},
      {"C:\\Program Files\\x", {"C:\\Program Files\\x"}},
  };
  for (const Case& c : cases) {
    TVXStrList list;
    list.Add("before");
    SplitStrToList(c.text, list, ";");
    std::vector<std::string> expected = {"before"};
    expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
    EXPECT_EQ(Items(list), expected) << c.text;
  }
}

TEST(WithTrailingDelimiter, AddsTheDelimiterOnlyWhenMissing) {
  EXPECT_EQ(WithTrailingDelimiter("C:\\A"), "C:\\A" + D);
  EXPECT_EQ(WithTrailingDelimiter("C:\\A\\"), "C:\\A\\");
  EXPECT_EQ(WithTrailingDelimiter("/usr/bin/"), "/usr/bin/");
  EXPECT_EQ(WithTrailingDelimiter("%WINDIR%"), "%WINDIR%" + D);  // nothing is expanded
}

TEST(WithoutTrailingDelimiter, DropsItButTheRootKeepsItsOwn) {
  EXPECT_EQ(WithoutTrailingDelimiter("C:\\A" + D), "C:\\A");
  EXPECT_EQ(WithoutTrailingDelimiter("/usr/bin/"), "/usr/bin");
  EXPECT_EQ(WithoutTrailingDelimiter("/usr/bin"), "/usr/bin");
  EXPECT_EQ(WithoutTrailingDelimiter("/"), "/");
  EXPECT_EQ(WithoutTrailingDelimiter("C:" + D), "C:" + D);
  EXPECT_EQ(WithoutTrailingDelimiter(""), "");
}

// -ld with --dir: each directory once, at its first place, in full and
// without a trailing delimiter; letter case as the search compares it.
TEST(GivenDirsOnce, EachDirectoryOnceInItsFirstSpelling) {
  const std::string cwd = WithTrailingDelimiter(platform::GetCurrentDir());
  const std::string root = platform::ExpandFileName(D);
  const std::vector<std::string> given = {"a", cwd + "a" + D, "a/../a", D, "b", "A"};
  std::vector<std::string> expected = {cwd + "a", root, cwd + "b"};
  if (!platform::FileNamesIgnoreCase()) expected.push_back(cwd + "A");
  EXPECT_EQ(Items(GivenDirsOnce(given, false)), expected);
  EXPECT_EQ(Items(GivenDirsOnce(given, true)),
            (std::vector<std::string>{cwd + "a", root, cwd + "b", cwd + "A"}));
}

TEST(BuildSearchDirs, DropsEmptyPiecesAndDuplicates) {
  // A drive letter would be split at ":" on Linux; each target gets its own spelling.
  const bool windows = platform::PathListSeparator() == ';';
  const std::string a = windows ? "C:\\A" : "/A", a2 = windows ? "c:\\a\\" : "/a/";
  const std::string b = windows ? "C:\\B" : "/B";
  const std::string path = PathOf({a, a2, "", "  ", b, a});
  TVXStrList caseBlind;
  BuildSearchDirs(path, false, "", false, caseBlind);
  // Linux names are case-sensitive: /A and /a are two directories there.
  EXPECT_EQ(Items(caseBlind), windows ? (std::vector<std::string>{a + D, b + D})
                                      : (std::vector<std::string>{a + D, a2, b + D}));

  TVXStrList exact;
  BuildSearchDirs(path, false, "", true, exact);
  EXPECT_EQ(Items(exact), (std::vector<std::string>{a + D, a2, b + D}));
}

TEST(BuildSearchDirs, CurrentDirectoryComesFirstAndWinsOverItsPathEntry) {
  TVXStrList dirs;
  BuildSearchDirs(PathOf({"/x", "/cwd", "/y"}), true, "/cwd", false, dirs);
  EXPECT_EQ(Items(dirs), (std::vector<std::string>{"/cwd" + D, "/x" + D, "/y" + D}));

  TVXStrList onlyCurrent;
  BuildSearchDirs("", true, "/cwd/", false, onlyCurrent);
  EXPECT_EQ(Items(onlyCurrent), (std::vector<std::string>{"/cwd/"}));

  TVXStrList nothing;
  BuildSearchDirs(PathOf({"", ""}), false, "/cwd", false, nothing);
  EXPECT_EQ(nothing.Count(), 0);
}

TEST(BuildSearchDirs, ManyEntriesKeepTheirFirstPlaces) {
  // Five rounds of the same 1000 directories, spelt with and without the
  // delimiter and in other letter case, with empty pieces between them.
  std::vector<std::string> entries;
  for (int round = 0; round < 5; ++round) {
    for (int k = 0; k < 1000; ++k) {
      std::string dir = (round % 2 ? "/D" : "/d") + std::to_string(k);
      entries.push_back(round == 3 ? dir + D : dir);
      if (k % 7 == 0) entries.push_back("");
    }
  }
  TVXStrList dirs;
  BuildSearchDirs(PathOf(entries), false, "", false, dirs);
  if (platform::FileNamesIgnoreCase()) {
    ASSERT_EQ(dirs.Count(), 1000);
    for (int k = 0; k < 1000; ++k) ASSERT_EQ(dirs.GetItems(k), "/d" + std::to_string(k) + D);
  } else {
    // Letter case counts: the /D rounds are directories of their own.
    ASSERT_EQ(dirs.Count(), 2000);
    for (int k = 0; k < 1000; ++k) {
      ASSERT_EQ(dirs.GetItems(k), "/d" + std::to_string(k) + D);
      ASSERT_EQ(dirs.GetItems(1000 + k), "/D" + std::to_string(k) + D);
    }
  }
}

// Spellings of one directory are searched once, in the first spelling.
TEST(BuildSearchDirs, SpellingsOfOneDirectoryAreSearchedOnce) {
  const std::string s = D;
  const std::vector<std::string> entries = {
      s + "usr" + s + "bin", s + "usr" + s + s + "bin" + s, s + "usr" + s + "." + s + "bin",
      s + "usr" + s + "lib" + s + ".." + s + "bin", s + "opt" + s + "Bin", s + "opt" + s + "bin"};
  TVXStrList dirs;
  BuildSearchDirs(PathOf(entries), false, "", false, dirs);
  std::vector<std::string> expected = {s + "usr" + s + "bin" + D, s + "opt" + s + "Bin" + D};
  if (!platform::FileNamesIgnoreCase()) expected.push_back(s + "opt" + s + "bin" + D);
  EXPECT_EQ(Items(dirs), expected);
}

// -x: the directories of the command search.
TEST(BuildSearchDirs, CommandSearchDirectories) {
  const std::string path = PathOf({"/x", "", "/y", ""});
  TVXStrList dirs;
  BuildSearchDirs(path, false, "/cwd", false, dirs, true);
  if (platform::EmptyPathPieceIsCurrentDir()) {
    // Linux: the empty piece is the current directory, at its place.
    EXPECT_EQ(Items(dirs), (std::vector<std::string>{"/x" + D, "/cwd" + D, "/y" + D}));
  } else {
    // Windows: the current directory first, empty pieces skipped.
    EXPECT_EQ(Items(dirs), (std::vector<std::string>{"/cwd" + D, "/x" + D, "/y" + D}));
  }
  TVXStrList plain;
  BuildSearchDirs(path, false, "/cwd", false, plain);
  EXPECT_EQ(Items(plain), (std::vector<std::string>{"/x" + D, "/y" + D}));
}

TEST(SplitSearchPath, PiecesAsTheCommandSearchReadsThem) {
  const char sep = platform::PathListSeparator();
  const std::string S(1, sep);
  struct Case {
    std::string value;
    std::vector<std::string> pieces;
  };
  std::vector<Case> cases = {
      {"", {}},
      {"  ", {}},
      {"a" + S + " b " + S + S + "c" + S, {"a", "b", "", "c", ""}},
      {S, {"", ""}},
  };
  if (sep == ';') {
    // Windows: quotes group, and one enclosing pair goes.
    cases.push_back({"\"C:\\Tools;x\";D:\\y", {"C:\\Tools;x", "D:\\y"}});
    cases.push_back({" \"C:\\a b\" ;\"\"", {"C:\\a b", ""}});
    cases.push_back({"C:\\\"q\"\\z", {"C:\\\"q\"\\z"}});
  } else {
    // Linux: a quote is a character of a name.
    cases.push_back({"\"/a:b\"", {"\"/a", "b\""}});
  }
  for (const Case& c : cases) EXPECT_EQ(SplitSearchPath(c.value), c.pieces) << c.value;
}

TEST(DirIdentityKey, FoldsSpellingsButNotLinks) {
  struct Case {
    const char* dir;
    const char* key;
  };
#ifdef _WIN32
  const Case cases[] = {
      {"C:\\Tools", "C:\\TOOLS\\"},
      {"c:/tools//", "C:\\TOOLS\\"},
      {"C:\\a\\.\\b\\..\\Tools\\", "C:\\A\\TOOLS\\"},
      {"C:\\..\\x", "C:\\X\\"},
      {"C:rel", "C:REL\\"},
      {"\\\\server\\share\\x\\..\\y", "\\\\SERVER\\SHARE\\Y\\"},
      {"\\\\?\\C:\\a\\..", "\\\\?\\C:\\A\\..\\"},  // the long form is taken literally
      {"..\\up\\.", "..\\UP\\"},
      {".", ".\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(DirIdentityKey(c.dir, false), c.key) << c.dir;
  EXPECT_EQ(DirIdentityKey("C:\\Tools", true), "C:\\Tools\\");
#else
  const Case cases[] = {
      {"/usr/bin", "/usr/bin/"},     {"/usr//bin///", "/usr/bin/"}, {"/usr/./bin/.", "/usr/bin/"},
      {"/usr/lib/../bin", "/usr/bin/"}, {"/../x", "/x/"},          {"/", "/"},
      {"//", "/"},                   {"../a/./b/..", "../a/"},      {".", "./"},
      {"a/..", "./"},                {"/opt/Bin", "/opt/Bin/"},     {"C:\\x", "C:\\x/"},
  };
  // Letter case always counts on Linux.
  for (const Case& c : cases) {
    EXPECT_EQ(DirIdentityKey(c.dir, false), c.key) << c.dir;
    EXPECT_EQ(DirIdentityKey(c.dir, true), c.key) << c.dir;
  }
#endif
}

}  // namespace
