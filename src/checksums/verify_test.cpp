/*
 * Checks the verdicts on files made in a temporary tree: matching, changed, unreadable and merely
 * present ones, and a run that is stopped early. Results are gathered in the consume callback,
 * which runs on the calling thread, so the cases need no lock.
 */
#include "checksums/verify.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "platform/temp_tree_for_tests.h"

namespace checksums {
namespace {

// The digests of "123456789", the usual check value.
const std::string kCrc = "cbf43926";
const std::string kMd5 = "25f9e794323b453885f5181f1b624d0b";
const std::string kSha256 = "15e2b0d3c33891ebb0f1ef609ec419420c20e320ce94c65fbc8c3312448eb225";

TEST(VerifyInOrder, GivesEveryFileItsVerdictInListOrder) {
  TempTree tree;
  const std::string good = tree.File("good.txt", "123456789");
  const std::string changed = tree.File("changed.txt", "123456780");
  const std::string missing = tree.Path("missing.txt");
  const std::string dir = tree.Root();
  const std::string gone = tree.Path("gone.txt");
  // Not in the order of the listing's columns, so that Actual is seen to follow the expected
  // digests.
  const ExpectedDigest all[] = {
      {Algorithm::kSha256, kSha256}, {Algorithm::kCrc32, kCrc}, {Algorithm::kMd5, kMd5}};
  // Views into all: crcMd5 covers its last two entries, md5 only the last.
  const std::span<const ExpectedDigest> three(all), crcMd5(all + 1, 2), md5(all + 2, 1);
  const std::vector<CheckItem> items = {
      {good, three}, {changed, crcMd5}, {missing, md5},
      {dir, md5},  // a directory
      {good, {}},  // only there to be read
      {gone, {}},
  };
  for (const unsigned threads : {1u, 4u}) {
    std::vector<CheckResult> results;
    ASSERT_TRUE(VerifyInOrder(items, threads, nullptr, [&](std::size_t i, const CheckResult& r) {
      EXPECT_EQ(i, results.size());
      results.push_back(r);
    }));
    ASSERT_EQ(results.size(), items.size());
    EXPECT_EQ(results[0].Outcome, Verdict::kOk);
    EXPECT_EQ(results[0].Actual, (std::vector<std::string>{kSha256, kCrc, kMd5}));
    EXPECT_EQ(results[1].Outcome, Verdict::kFailed);
    // Counts digests, not files: one changed character fails both CRC32 and MD5.
    EXPECT_EQ(results[1].Mismatches, 2);
    EXPECT_NE(results[1].Actual[0], kCrc);
    for (const std::size_t i : {2u, 3u, 5u}) {
      EXPECT_EQ(results[i].Outcome, Verdict::kUnreadable) << i;
      EXPECT_FALSE(results[i].Reason.empty()) << i;
      // One digest that cannot be computed replaces the whole result, so no partial digests
      // remain.
      EXPECT_TRUE(results[i].Actual.empty()) << i;
    }
    EXPECT_EQ(results[4].Outcome, Verdict::kOk);
  }
}

TEST(VerifyInOrder, AStopEndsItBeforeTheNextItem) {
  TempTree tree;
  const std::string file = tree.File("a", "123456789");
  // The items hold views of file, which must outlive them.
  const std::vector<CheckItem> items(3, CheckItem{file, {}});
  std::atomic<bool> stop{false};
  std::size_t consumed = 0;
  // The flag is set while the first result is consumed, so the other two items never reach the
  // callback.
  EXPECT_FALSE(VerifyInOrder(items, 1, &stop, [&](std::size_t, const CheckResult&) {
    ++consumed;
    stop = true;
  }));
  EXPECT_EQ(consumed, 1u);
}

}  // namespace
}  // namespace checksums
