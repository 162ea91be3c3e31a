#include "search/listing_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/temp_tree_for_tests.h"
#include "search/collect.h"
#include "search/dir_scan.h"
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

// A start directory read ahead comes in name order, and a scan of it finds
// what a scan straight from the system finds, in the same order, without
// sorting it again.
TEST(DirListing, AListingReadAheadScansAsAFreshOne) {
  TempTree tree;
  for (const char* name : {"b.txt", "A.txt", "a2.txt", "C.dat", "B2/x", "a3/x"}) tree.File(name);
  const std::string dir = search::WalkStart(tree.Root());
  const std::vector<std::string> texts{"*.txt", "*"};
  auto scan = [&](bool primed) {
    search::ListingCache cache(false);
    if (primed) cache.Prime(search::ReadListingAhead(tree.Root()));
    search::ScanMasks masks(texts, &cache);
    search::DirScan out;
    search::ScanCached(cache, dir, masks, search::ScanRequest{}, out);
    return out;
  };
  const search::DirScan fresh = scan(false), ahead = scan(true);
  EXPECT_EQ(fresh.Files, (std::vector<std::string>{"A.txt", "a2.txt", "b.txt", "A.txt", "a2.txt",
                                                   "b.txt", "C.dat"}));
  EXPECT_EQ(fresh.Subdirs, (std::vector<std::string>{"a3", "B2"}));
  EXPECT_EQ(ahead.Files, fresh.Files);
  EXPECT_EQ(ahead.GroupEnds, fresh.GroupEnds);
  EXPECT_EQ(ahead.Subdirs, fresh.Subdirs);
}

}  // namespace
