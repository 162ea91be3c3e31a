#include "search/tree_walk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/temp_tree_for_tests.h"
#include "search/collect.h"
#include "search/dir_scan.h"
#include "search/listing_testing.h"

namespace {

using namespace search_testing;

// Every directory of a tree without links, start first, the others in the
// order the string list sorts their full names; then each one's files in
// name order: the order a search reports a tree's files in.
std::vector<std::string> FilesInSortedDirs(const TempTree& tree) {
  TVXStrList dirs;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(tree.Native("")))
    if (entry.is_directory()) dirs.Add(TempTree::ToUtf8(entry.path()));
  dirs.Sort(false, 0);
  TVXStrList files;
  ListMatchingFiles("*", tree.Root(), files, true);
  for (const std::string& dir : dirs.ToArray()) ListMatchingFiles("*", dir, files, true);
  return Relative(tree, files.ToArray());
}

std::vector<std::string> Walked(const TempTree& tree, unsigned threads,
                                std::vector<std::string>* dirsFound = nullptr) {
  search::ListingCache cache(false);
  cache.SetWalkThreads(threads);
  std::vector<std::string> found;
  CollectFiles(cache, "*", tree.Root(), found, 64, true, true,
               [&](std::int32_t, const std::string& dir) {
                 if (dirsFound != nullptr) dirsFound->push_back(dir);
                 return true;
               });
  return Relative(tree, found);
}

// Directories come in the order of their full names, which is not the order
// of a walk that finishes a directory's subtree first: "a b" sorts between
// "a" and "a/b" (the blank before the separator), and on Linux "a-c" too,
// while "ab" follows "a/b/c". The same on one thread and on several.
TEST(TreeWalk, DirectoriesComeInTheOrderOfTheirFullNames) {
  TempTree tree;
  for (const char* dir : {"a/b/c", "a/b/c-d", "a-c/d", "a b/x", "a.b", "ab", "a_x/y", "B", "b-/z",
                          "A2/q", "a/b-/e"})
    tree.Dir(dir);
  for (const std::string file : {"f", "a/f", "a/b/f", "a/b/c/f", "a-c/f", "a-c/d/F", "a b/x/f",
                                 "a.b/f", "ab/f", "a_x/y/f", "B/f", "b-/z/f", "A2/q/f", "a/b-/e/f"})
    tree.File(file);
  const std::vector<std::string> expected = FilesInSortedDirs(tree);
  ASSERT_EQ(expected.size(), 14u);
  auto before = [&](const std::string& x, const std::string& y) {
    const auto at = [&](const std::string& s) { return std::find(expected.begin(), expected.end(), s); };
    return at(x) < at(y);
  };
  // Not the depth-first order: the comparison decides.
  EXPECT_TRUE(before("a b/x/f", "a/b/f"));
#ifndef _WIN32
  EXPECT_TRUE(before("a-c/f", "a/b/f"));  // Windows' word sort passes over the hyphen
#endif
  EXPECT_TRUE(before("a/b/c/f", "ab/f"));
  for (const unsigned threads : {1u, 4u}) {
    std::vector<std::string> dirs;
    EXPECT_EQ(Walked(tree, threads, &dirs), expected) << threads << " threads";
    // Every directory is announced once, before its files.
    EXPECT_EQ(Sorted(Relative(tree, dirs)),
              (std::vector<std::string>{"A2", "A2/q", "B", "a", "a b", "a b/x", "a-c", "a-c/d",
                                        "a.b", "a/b", "a/b-", "a/b-/e", "a/b/c", "a/b/c-d",
                                        "a_x", "a_x/y", "ab", "b-", "b-/z"}));
  }
}

// A wide and deep tree: the threads list ahead in claims and the walk takes
// their listings in its own order.
TEST(TreeWalk, ThreadsChangeNoResult) {
  TempTree tree;
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j)
      for (const char* leaf : {"x", "x-y", "x.y"})
        tree.File("d" + std::to_string(i) + "/" + (j % 2 ? "E" : "e") + std::to_string(j) + "/" +
                  leaf + "/f" + std::to_string(i * j));
  const std::vector<std::string> expected = FilesInSortedDirs(tree);
  for (const unsigned threads : {1u, 2u, 8u}) EXPECT_EQ(Walked(tree, threads), expected) << threads;
}

#ifndef _WIN32

// Two links per level to the next level's directory: every path is a path of
// its own, as the links lead down, never back; a last link back to the top
// is on the way down of every path and ends each descent.
TEST(TreeWalk, LinuxLinkGraphGivesEveryPathOnceAndLoopsEnd) {
  TempTree tree;
  const int levels = 5;
  for (int i = 0; i <= levels; ++i) tree.File("L" + std::to_string(i) + "/x");
  for (int i = 0; i < levels; ++i)
    for (const char* link : {"a", "b"})
      std::filesystem::create_directory_symlink(
          tree.Path("L" + std::to_string(i + 1)), tree.Native("L" + std::to_string(i) + "/" + link));
  std::filesystem::create_directory_symlink(tree.Path("L0"), tree.Native("L" + std::to_string(levels) + "/up"));
  for (const unsigned threads : {1u, 4u}) {
    search::ListingCache cache(false);
    cache.SetWalkThreads(threads);
    std::vector<std::string> found;
    CollectFiles(cache, "x", tree.Path("L0"), found, 64, true, true);
    EXPECT_EQ(found.size(), (1u << (levels + 1)) - 1) << threads;
    EXPECT_EQ(Sorted(found).front(), tree.Path("L0/a/a/a/a/a/x"));
    EXPECT_EQ(found.front(), tree.Path("L0/x"));
    EXPECT_EQ(found[1], tree.Path("L0/a/x"));
    EXPECT_EQ(found.back(), tree.Path("L0/b/b/b/b/b/x"));
  }
}

#endif

// The stop flag ends a walk between directories: nothing more is visited
// once it is set, on one thread or several.
TEST(TreeWalk, StopEndsTheWalk) {
  TempTree tree;
  for (int i = 0; i < 40; ++i) tree.File("d" + std::to_string(i) + "/sub/f");
  for (const unsigned threads : {1u, 4u}) {
    std::atomic<bool> stop{false};
    search::ListingCache cache(false);
    cache.SetWalkThreads(threads);
    cache.SetStop(&stop);
    int visited = 0;
    const bool whole = search::EachMatchingFile(
        cache, "f", tree.Root(), 5, true, true, [&](const std::string&, const std::string&) {
          if (++visited == 3) stop = true;
          return true;
        });
    EXPECT_FALSE(whole);
    EXPECT_EQ(visited, 3) << threads;
  }
  // Set before the walk: not even the start directory is visited.
  std::atomic<bool> stop{true};
  search::WalkHooks hooks;
  hooks.Stop = &stop;
  int calls = 0;
  hooks.List = [&](const std::string&, std::int32_t, bool, search::DirScan&) { ++calls; };
  hooks.Visit = [&](const search::WalkStep&, search::DirScan&) { return ++calls, true; };
  EXPECT_FALSE(search::WalkTree(search::WalkStart(tree.Root()), 3, hooks));
  EXPECT_EQ(calls, 0);
}

// What List raises passes out in its directory's turn: the directories
// before it are visited first.
TEST(TreeWalk, AListingThatRaisesEndsTheWalkInItsTurn) {
  TempTree tree;
  for (const char* dir : {"a", "b", "c"}) tree.Dir(dir);
  for (const unsigned threads : {1u, 3u}) {
    std::vector<std::int32_t> visited;
    search::WalkHooks hooks;
    hooks.Threads = [threads] { return threads; };
    hooks.List = [&](const std::string& dir, std::int32_t level, bool withSubdirs,
                     search::DirScan& out) {
      if (level == 0) {
        out.Subdirs = {"a", "b", "c"};
        out.Ids.resize(3);
      }
      if (dir.size() >= 2 && dir.compare(dir.size() - 2, 2, search::Separator() + "b") == 0)
        throw std::runtime_error("b");
      (void)withSubdirs;
    };
    hooks.Visit = [&](const search::WalkStep& step, search::DirScan&) {
      visited.push_back(step.Number);
      return true;
    };
    EXPECT_THROW(search::WalkTree(search::WalkStart(tree.Root()), 1, hooks), std::runtime_error);
    EXPECT_EQ(visited, (std::vector<std::int32_t>{1, 2})) << threads;
  }
}

// A level of fewer directories than a thread's claim, each slow to list (a
// network share's), is listed side by side: threads take shares of what is
// waiting while the walk's own thread lists the next one.
TEST(TreeWalk, AFewSlowDirectoriesAreListedSideBySide) {
  TempTree tree;
  for (const char* dir : {"a", "b", "c", "d"}) tree.Dir(dir);
  std::atomic<int> listing{0};
  std::atomic<int> mostAtOnce{0};
  std::vector<std::int32_t> visited;
  search::WalkHooks hooks;
  hooks.Threads = [] { return 4u; };
  hooks.List = [&](const std::string&, std::int32_t level, bool, search::DirScan& out) {
    if (level == 0) {
      out.Subdirs = {"a", "b", "c", "d"};
      out.Ids.resize(4);
      return;
    }
    const int now = ++listing;
    for (int most = mostAtOnce.load(); now > most && !mostAtOnce.compare_exchange_weak(most, now);) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    --listing;
  };
  hooks.Visit = [&](const search::WalkStep& step, search::DirScan&) {
    visited.push_back(step.Number);
    return true;
  };
  EXPECT_TRUE(search::WalkTree(search::WalkStart(tree.Root()), 1, hooks));
  EXPECT_EQ(visited, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
  EXPECT_GT(mostAtOnce.load(), 1);
}

}  // namespace
