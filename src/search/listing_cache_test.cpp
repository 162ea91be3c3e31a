#include "search/listing_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/temp_tree_for_tests.h"
#include "search/collect.h"
#include "search/listing_testing.h"

namespace {

using namespace search_testing;

// Within one search the entries of a directory are those of its first
// listing, however many masks are tested against them.
TEST(DirListing, CacheListsEveryDirectoryOnce) {
  TempTree tree;
  tree.File("a.txt");
  tree.File("b.dat");
  search::ListingCache cache(true);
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
  search::ListingCache cache(true);
  std::vector<std::string> out;
  EXPECT_THROW(CollectFiles(cache, "x[!", tree.Root(), out, 0, true, true), EConvertError);
  EXPECT_THROW(CollectFiles(cache, "x[!", tree.Root(), out, 0, true, true), EConvertError);
  CollectFiles(cache, "a*", tree.Root(), out, 0, true, true);
  EXPECT_EQ(Relative(tree, out), (std::vector<std::string>{"a.txt"}));
}

}  // namespace
