#include "search/dir_scan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/temp_tree_for_tests.h"
#include "search/listing_testing.h"

namespace {

using namespace search_testing;

// Files come in name order without regard to case (upper-cased, then byte
// order), however the directory was filled: '_' (0x5F) follows the letters,
// the digits come before them, and a longer name after its prefix.
TEST(DirListing, FilesComeInNameOrderWhateverTheCreationOrder) {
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

}  // namespace
