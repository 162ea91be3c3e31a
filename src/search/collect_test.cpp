#include "search/collect.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/temp_tree_for_tests.h"
#include "search/dir_scan.h"
#include "search/listing_testing.h"
#include "search/mask.h"

namespace {

using namespace search_testing;

// A start directory with its trailing separator lists as the directory
// itself; files come back in plain form; a directory whose name matches the
// mask is no file.
TEST(DirListing, DepthZeroListsOnlyTheStartDirectory) {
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

TEST(DirListing, MaskCaseFollowsTheSetting) {
  TempTree tree;
  tree.File("A.EXE");
  tree.File("b.exe");
  for (const bool sensitive : {false, true}) {
    TVXStrList results;
    CollectFiles("*.exe", tree.Root(), results, 0, true, true, {}, {}, {}, sensitive);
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
