#include "search/dir_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/temp_tree_for_tests.h"
#include "search/mask.h"

namespace {

std::vector<std::string> Items(const TVXStrList& list) { return list.ToArray(); }

// The paths relative to the tree's root, '/' standing for the separator, as
// the tests below spell them.
std::vector<std::string> Relative(const TempTree& tree, const std::vector<std::string>& paths) {
  std::vector<std::string> out;
  const std::string root = tree.Root() + platform::PathDelimiter();
  for (std::string p : paths) {
    if (p.compare(0, root.size(), root) == 0) p = p.substr(root.size());
    std::replace(p.begin(), p.end(), platform::PathDelimiter(), '/');
    out.push_back(p);
  }
  return out;
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Restores the process-wide mask case setting after a test.
struct CaseSetting {
  bool saved = MasksCaseSensitive;
  ~CaseSetting() { MasksCaseSensitive = saved; }
};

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

// A start directory with its trailing separator lists as the directory
// itself; files come back in plain form; a directory whose name matches the
// mask is no file.
TEST(DirListing, DepthZeroListsOnlyTheStartDirectory) {
  CaseSetting keep;
  MasksCaseSensitive = false;
  TempTree tree;
  tree.File("a.exe");
  tree.File("B.EXE");
  tree.File("c.txt");
  tree.Dir("dir.exe");
  tree.File("sub/deep.exe");
  TVXStrList results;
  results.Add("kept");
  int dirCalls = 0;
  CollectFiles("*.exe", tree.Root() + platform::PathDelimiter(), results, 0, true, true,
               [&](std::int32_t, const std::string&) { return ++dirCalls, true; });
  const auto items = Items(results);
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items[0], "kept");  // appended, not cleared
  EXPECT_EQ(Sorted(Relative(tree, {items.begin() + 1, items.end()})),
            (std::vector<std::string>{"B.EXE", "a.exe"}));
  const std::string prefix(platform::LongPathPrefix());
  for (const std::string& item : items) {
    if (!prefix.empty()) {
      EXPECT_EQ(item.find(prefix), std::string::npos) << item;
    }
  }
  EXPECT_EQ(dirCalls, 0);
}

// Files come in name order without regard to case (upper-cased, then byte
// order), however the directory was filled: '_' (0x5F) follows the letters,
// the digits come before them, and a longer name after its prefix.
TEST(DirListing, FilesComeInNameOrderWhateverTheCreationOrder) {
  CaseSetting keep;
  MasksCaseSensitive = false;
  TempTree tree;
  for (const char* name : {"tool_b", "Tool", "_x", "b2", "TOOL-1", "a10", "zeta", "A1", "tool.1",
                           "B1"})
    tree.File(name);
  TVXStrList results;
  ListMatchingFiles("*", tree.Root(), results, true);
  EXPECT_EQ(Relative(tree, Items(results)),
            (std::vector<std::string>{"A1", "a10", "B1", "b2", "Tool", "TOOL-1", "tool.1",
                                      "tool_b", "zeta", "_x"}));
#ifndef _WIN32
  // Names that differ only in case, which Linux allows: the bytes decide.
  TempTree twins;
  for (const char* name : {"make", "Make", "MAKE"}) twins.File(name);
  TVXStrList found;
  ListMatchingFiles("*", twins.Root(), found, true);
  EXPECT_EQ(Relative(twins, Items(found)), (std::vector<std::string>{"MAKE", "Make", "make"}));
#endif
}

TEST(DirListing, MaskCaseFollowsTheSetting) {
  CaseSetting keep;
  TempTree tree;
  tree.File("A.EXE");
  tree.File("b.exe");
  for (const bool sensitive : {false, true}) {
    MasksCaseSensitive = sensitive;
    TVXStrList results;
    CollectFiles("*.exe", tree.Root(), results, 0, true, true);
    const std::vector<std::string> expected =
        sensitive ? std::vector<std::string>{"b.exe"} : std::vector<std::string>{"A.EXE", "b.exe"};
    EXPECT_EQ(Sorted(Relative(tree, Items(results))), expected);
  }
}

// Directories are visited in sorted order whatever the enumeration order;
// the directory count handed to the callbacks includes the start directory.
TEST(DirListing, DepthDescendsLevelByLevel) {
  TempTree tree;
  tree.File("top.txt");
  tree.File("b/b1.txt");
  tree.File("a/a1.txt");
  tree.File("a/x/ax.txt");
  tree.File("a/x/y/axy.txt");
  tree.Dir("c");

  struct Case {
    std::int32_t depth;
    std::vector<std::string> files;
  } cases[] = {
      {0, {"top.txt"}},
      {1, {"top.txt", "a/a1.txt", "b/b1.txt"}},
      {2, {"top.txt", "a/a1.txt", "a/x/ax.txt", "b/b1.txt"}},
      {5, {"top.txt", "a/a1.txt", "a/x/ax.txt", "a/x/y/axy.txt", "b/b1.txt"}},
  };
  for (const auto& c : cases) {
    TVXStrList results;
    std::vector<std::int32_t> dirNumbers;
    std::int32_t lastDirCount = 0;
    CollectFiles(
        "*.txt", tree.Root(), results, c.depth, true, true, {},
        [&](std::int32_t dirCount, std::int32_t fileCount, std::int32_t dirNumber,
            const std::string& file) {
          lastDirCount = dirCount;
          dirNumbers.push_back(dirNumber);
          EXPECT_EQ(fileCount, results.Count());
          EXPECT_EQ(file, results.GetItems(results.Count() - 1));
          return true;
        });
    EXPECT_EQ(Relative(tree, Items(results)), c.files) << "depth " << c.depth;
    EXPECT_TRUE(std::is_sorted(dirNumbers.begin(), dirNumbers.end()));
    const std::int32_t dirs[] = {1, 4, 5, 6, 6, 6};
    EXPECT_EQ(lastDirCount, dirs[c.depth]) << "depth " << c.depth;
  }
}

TEST(DirListing, CallbacksStopTheRunKeepingWhatWasFound) {
  TempTree tree;
  tree.File("1.txt");
  tree.File("a/2.txt");
  tree.File("b/3.txt");

  TVXStrList stopAtFirstFile;
  CollectFiles("*.txt", tree.Root(), stopAtFirstFile, 1, true, true, {},
               [](std::int32_t, std::int32_t, std::int32_t, const std::string&) { return false; });
  EXPECT_EQ(Relative(tree, Items(stopAtFirstFile)), (std::vector<std::string>{"1.txt"}));

  TVXStrList stopAtFirstDir;
  std::vector<std::string> seenDirs;
  CollectFiles("*.txt", tree.Root(), stopAtFirstDir, 1, true, true,
               [&](std::int32_t count, const std::string& dir) {
                 EXPECT_EQ(count, 2);
                 seenDirs.push_back(dir);
                 return false;
               });
  EXPECT_EQ(stopAtFirstDir.Count(), 0);
  EXPECT_EQ(seenDirs.size(), 1u);
}

// The first entry is announced before it is examined, every other one after.
TEST(DirListing, SubdirectoryListingReportsEntryProgress) {
  TempTree tree;
  tree.Dir("d1");
  tree.Dir("d2");
  tree.File("f");
  const std::string pattern = tree.Root() + platform::PathDelimiter() + "*";

  std::vector<std::int32_t> counts;
  TVXStrList all;
  ListSubdirs(pattern, all, true, [&](std::int32_t n) { return counts.push_back(n), true; });
  EXPECT_EQ(Sorted(Relative(tree, Items(all))), (std::vector<std::string>{"d1", "d2"}));
  // ".", "..", two directories and a file.
  EXPECT_EQ(counts, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));

  TVXStrList none;
  ListSubdirs(pattern, none, true, [](std::int32_t) { return false; });
  EXPECT_EQ(none.Count(), 0);

  TVXStrList missing;
  ListSubdirs(tree.Path("nope") + platform::PathDelimiter() + "*", missing, true);
  EXPECT_EQ(missing.Count(), 0);
}

// An invalid mask raises from the first entry tested: at once in a listed
// directory, never where there is nothing to test.
TEST(DirListing, InvalidMaskRaisesWhereAnEntryIsTested) {
  TempTree tree;
  tree.File("a.txt");
  TVXStrList results;
  try {
    CollectFiles("[a-", tree.Root(), results, 0, true, true);
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "The char set in mask \"[a-\" is not valid!");
  }
  EXPECT_NO_THROW(CollectFiles("[a-", tree.Path("missing"), results, 0, true, true));
  EXPECT_THROW(ListMatchingFiles("[]", tree.Root(), results, true), EConvertError);
  // In a tree, also from the walk's own listings (with and without a
  // progress callback, which decides whether files are gathered on the way).
  tree.File("sub/b.txt");
  EXPECT_THROW(CollectFiles("[a-", tree.Root(), results, 2, true, true), EConvertError);
  EXPECT_THROW(CollectFiles("[a-", tree.Root(), results, 2, true, true, {}, {},
                            [](std::int32_t) { return true; }),
               EConvertError);
  EXPECT_EQ(results.Count(), 0);
}

// Within one search the entries of a directory are those of its first
// listing, however many masks are tested against them.
TEST(DirListing, CacheListsEveryDirectoryOnce) {
  TempTree tree;
  tree.File("a.txt");
  tree.File("b.dat");
  TListingCache cache(true);
  std::vector<std::string> first, second, third;
  CollectFiles(cache, "*.txt", tree.Root(), first, 0, true, true);
  tree.File("late.dat");
  CollectFiles(cache, "*.dat", tree.Root(), second, 0, true, true);
  EXPECT_EQ(Relative(tree, first), (std::vector<std::string>{"a.txt"}));
  EXPECT_EQ(Relative(tree, second), (std::vector<std::string>{"b.dat"}));
  cache.ForgetDirs();
  CollectFiles(cache, "*.dat", tree.Root(), third, 0, true, true);
  EXPECT_EQ(Sorted(Relative(tree, third)), (std::vector<std::string>{"b.dat", "late.dat"}));
}

TEST(DirListing, CacheRaisesForAnInvalidMaskEveryTime) {
  TempTree tree;
  tree.File("a.txt");
  TListingCache cache(true);
  std::vector<std::string> out;
  EXPECT_THROW(CollectFiles(cache, "x[!", tree.Root(), out, 0, true, true), EConvertError);
  EXPECT_THROW(CollectFiles(cache, "x[!", tree.Root(), out, 0, true, true), EConvertError);
  CollectFiles(cache, "a*", tree.Root(), out, 0, true, true);
  EXPECT_EQ(Relative(tree, out), (std::vector<std::string>{"a.txt"}));
}

#ifndef _WIN32

TEST(DirListing, LinuxLinksFollowTheAcceptFlags) {
  TempTree tree;
  const std::string target = tree.File("real/t.txt");
  tree.File("real/inner/i.txt");
  tree.Dir("top");
  std::filesystem::create_symlink(target, tree.Native("top/link.txt"));
  std::filesystem::create_symlink(tree.Path("nothing"), tree.Native("top/dangling.txt"));
  std::filesystem::create_directory_symlink(tree.Path("real/inner"), tree.Native("top/dirlink"));
  tree.File("top/plain.txt");

  const struct {
    bool dirLinks, fileLinks;
    std::vector<std::string> files;
  } cases[] = {
      {false, false, {"top/plain.txt"}},
      {false, true, {"top/dangling.txt", "top/link.txt", "top/plain.txt"}},
      {true, false, {"top/dirlink/i.txt", "top/plain.txt"}},
  };
  for (const auto& c : cases) {
    TVXStrList results;
    CollectFiles("*.txt", tree.Path("top"), results, 1, c.dirLinks, c.fileLinks);
    EXPECT_EQ(Sorted(Relative(tree, Items(results))), c.files)
        << c.dirLinks << " " << c.fileLinks;
  }
}

TEST(DirListing, LinuxLinkLoopsEndTheDescent) {
  // a/up leads back to the start, a/self to a itself: both are on the way
  // down and never entered. b/to-a leads to a from the side: it is entered,
  // and below it a's loops end the same way.
  TempTree tree;
  tree.File("top.txt");
  tree.File("a/a.txt");
  tree.File("b/b.txt");
  std::filesystem::create_directory_symlink(tree.Root(), tree.Native("a/up"));
  std::filesystem::create_directory_symlink(tree.Path("a"), tree.Native("a/self"));
  std::filesystem::create_directory_symlink(tree.Path("a"), tree.Native("b/to-a"));
  for (std::int32_t depth : {3, 65535}) {
    TVXStrList results;
    std::vector<std::string> dirs;
    CollectFiles("*.txt", tree.Root(), results, depth, true, true,
                 [&](std::int32_t, const std::string& dir) {
                   dirs.push_back(dir);
                   return true;
                 });
    EXPECT_EQ(Sorted(Relative(tree, dirs)), (std::vector<std::string>{"a", "b", "b/to-a"})) << depth;
    EXPECT_EQ(Relative(tree, Items(results)),
              (std::vector<std::string>{"top.txt", "a/a.txt", "b/b.txt", "b/to-a/a.txt"}))
        << depth;
  }
  // The start itself reached through a link: its own way down begins there.
  TVXStrList results;
  std::filesystem::create_directory_symlink(tree.Root(), tree.Native("b/start"));
  CollectFiles("*.txt", tree.Path("b/start"), results, 65535, true, true);
  EXPECT_EQ(Relative(tree, Items(results)),
            (std::vector<std::string>{"b/start/top.txt", "b/start/a/a.txt", "b/start/b/b.txt",
                                      "b/start/b/to-a/a.txt"}));
}

TEST(DirListing, LinuxNamesThatAreNotUtf8AreReportedByteForByte) {
  TempTree tree;
  const std::string name = "\xff\xfe-\xc3.txt";
  std::ofstream(tree.Root() + "/" + name).put('x');
  TVXStrList results;
  CollectFiles("*.txt", tree.Root(), results, 0, true, true);
  EXPECT_EQ(Items(results), (std::vector<std::string>{tree.Root() + "/" + name}));
}

TEST(DirListing, LinuxRootAsStartDirectory) {
  // "/" loses its one separator and is listed through the pattern "/*".
  TVXStrList results;
  std::vector<std::string> dirs;
  CollectFiles("*", "/", results, 1, false, true, [&](std::int32_t, const std::string& dir) {
    dirs.push_back(dir);
    return dirs.size() < 3;
  });
  ASSERT_FALSE(dirs.empty());
  for (const std::string& dir : dirs) {
    EXPECT_EQ(dir[0], '/');
    EXPECT_NE(dir[1], '/');
  }
}

#endif

}  // namespace
