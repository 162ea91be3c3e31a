/*
 * Pins how the found-file records compare, sort, swap and fill, and where a limited listing
 * starts. The pure functions run on records built in memory by a small helper, while the fill
 * tests create real files in a temporary tree and read their status back. Sort cases name each
 * entry by its insertion index, so a changed tie order fails even where the sizes are equal. The
 * thread tests take a one-thread fill as the reference for every other thread count.
 */
#include "records/file_results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/temp_tree_for_tests.h"

namespace {

// A TDateTime counts days, so one millisecond is 1 divided by the 86,400,000 milliseconds of a
// day.
constexpr double kMs = 1.0 / 86'400'000.0;

// All three times get the same value, so one pair of entries serves a comparison by any of them.
// Attrs keeps its default of -1.
TFileExtInfo Entry(const std::string& name, std::int64_t size, TDateTime write = 0) {
  TFileExtInfo e;
  e.FileName = name;
  e.Size = size;
  e.LastWriteTime = write;
  e.CreationTime = write;
  e.LastAccessTime = write;
  return e;
}

std::vector<std::string> Names(const TFileInfoArray& arr) {
  std::vector<std::string> out;
  for (const auto& e : arr) out.push_back(e.FileName);
  return out;
}

TEST(FileResults, Compare) {
  // The gaps sit on both sides of the one-millisecond tolerance: big is 2 ms after small and must
  // differ, nearSmall is 0.9 ms after it and must be equal. Near 45000 neighbouring doubles lie
  // less than a microsecond apart, so rounding cannot move either gap across the limit.
  const TFileExtInfo small = Entry("s", 10, 45000.0), big = Entry("b", 20, 45000.0 + 2 * kMs);
  const TFileExtInfo nearSmall = Entry("n", 10, 45000.0 + 0.9 * kMs);
  const struct {
    const TFileExtInfo *l, *r;
    TSortBy by;
    bool asc;
    int expected;
  } cases[] = {
      {&small, &big, sbSize, true, -1},
      {&big, &small, sbSize, true, 1},
      {&small, &nearSmall, sbSize, true, 0},
      {&small, &big, sbSize, false, 1},
      {&small, &big, sbLastWriteTime, true, -1},
      {&small, &big, sbCreationTime, false, 1},
      {&big, &small, sbLastAccessTime, true, 1},
      {&small, &nearSmall, sbLastWriteTime, true, 0},  // within a millisecond
      {&nearSmall, &small, sbLastWriteTime, false, 0},
      {&small, &big, sbName, true, 0},
      {&small, &big, sbNone, false, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CompareFileInfo(*c.l, *c.r, c.by, c.asc), c.expected)
        << c.l->FileName << " " << c.r->FileName << " by " << c.by << " asc " << c.asc;
}

// Ties come out in the order the quicksort produces.
TEST(FileResults, SortTiesFollowTheQuicksort) {
  // Each order lists insertion indexes after the sort. For sizes 1, 2, 1, 2 ascending, "2", "0",
  // "3", "1" means both ones, then both twos, each pair reversed from how it went in. A stable
  // sort would give "0", "2", "1", "3" and fail here.
  const struct {
    std::vector<std::int64_t> sizes;
    bool asc;
    std::vector<std::string> order;
  } cases[] = {
      {{5, 5}, true, {"1", "0"}},
      {{5, 5, 5}, true, {"2", "1", "0"}},
      {{5, 5, 5}, false, {"2", "1", "0"}},
      {{3, 1, 2}, true, {"1", "2", "0"}},
      {{3, 1, 2}, false, {"0", "2", "1"}},
      {{1, 2, 1, 2}, true, {"2", "0", "3", "1"}},
      {{7}, true, {"0"}},
  };
  for (const auto& c : cases) {
    TFileInfoArray arr;
    for (std::size_t i = 0; i < c.sizes.size(); ++i)
      arr.push_back(Entry(std::to_string(i), c.sizes[i]));
    SortFileInfoArray(arr, sbSize, c.asc);
    EXPECT_EQ(Names(arr), c.order);
  }
  // With no entries there is no last index to start from, so the sort must return without touching
  // one.
  TFileInfoArray empty;
  SortFileInfoArray(empty, sbSize, true);
  EXPECT_TRUE(empty.empty());
}

// Most recently written first; two files written within the same
// millisecond are equal, so the pair keeps what the quicksort gives it.
TEST(FileResults, SortByWriteTimeDescending) {
  // mid and mid2 are half a millisecond apart and compare equal. Only the two ends are asserted
  // below, which leaves the order of that pair open.
  TFileInfoArray arr = {Entry("old", 0, 45000.0), Entry("new", 0, 45001.0),
                        Entry("mid", 0, 45000.5), Entry("mid2", 0, 45000.5 + 0.5 * kMs)};
  SortFileInfoArray(arr, sbLastWriteTime, false);
  EXPECT_EQ(arr.front().FileName, "new");
  EXPECT_EQ(arr.back().FileName, "old");
}

TEST(FileResults, SortOrdersLargeArrays) {
  // The fixed seed gives the same numbers on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (const bool asc : {true, false}) {
    TFileInfoArray arr;
    // Sizes run from -50 to 449. With 20,000 entries on 500 values each size occurs about 40
    // times, so the sort meets many ties as well as negative, unknown sizes.
    for (int i = 0; i < 20000; ++i)
      arr.push_back(Entry(std::to_string(i), static_cast<std::int64_t>(random() % 500) - 50));
    // Already sorted halves as well: the split must not degrade.
    std::sort(arr.begin(), arr.begin() + 10000,
              [](const auto& a, const auto& b) { return a.Size < b.Size; });
    // In the descending pass the first half, sorted ascending above, runs against the wanted
    // order.
    SortFileInfoArray(arr, sbSize, asc);
    // The comparison is strict, so equal neighbours count as sorted and the order of ties is not
    // tested here.
    EXPECT_TRUE(std::is_sorted(arr.begin(), arr.end(), [&](const auto& a, const auto& b) {
      return asc ? a.Size < b.Size : a.Size > b.Size;
    }));
  }
}

TEST(FileResults, SwapExchangesWholeRecords) {
  TFileInfoArray arr = {Entry("a", 1, 2.0), Entry("b", 3, 4.0)};
  // Only one entry gets attributes, so a swap that left the field behind would show in both checks
  // of Attrs below.
  arr[0].Attrs = 0x20;
  SwapFileInfo(arr, 0, 1);
  EXPECT_EQ(arr[0].FileName, "b");
  EXPECT_EQ(arr[0].Size, 3);
  EXPECT_EQ(arr[0].Attrs, -1);
  EXPECT_EQ(arr[1].FileName, "a");
  EXPECT_EQ(arr[1].LastWriteTime, 2.0);
  EXPECT_EQ(arr[1].Attrs, 0x20);
}

TEST(FileResults, MaxFileSize) {
  EXPECT_EQ(GetMaxFileSize({}), 0);
  // Unknown sizes are negative and must not pull the result below its starting 0.
  EXPECT_EQ(GetMaxFileSize({Entry("a", -1), Entry("b", -5)}), 0);
  // 5,000,000,000 does not fit in 32 bits, so a narrower running maximum would fail.
  EXPECT_EQ(GetMaxFileSize({Entry("a", 12), Entry("b", -1), Entry("c", 5'000'000'000)}),
            5'000'000'000);
}

TEST(FileResults, FirstShownPosition) {
  // The last 3 of 10 start at 10 - 3 + 1 = 8. A limit of 30 would give -19, and 3 of an empty list
  // -2; both are held at 1. Under the other modes the listing starts at 1 whatever the limit.
  const struct {
    std::size_t count;
    TLimitMode mode;
    std::int32_t n;
    std::int64_t first;
  } cases[] = {
      {10, lmLast, 3, 8},  {10, lmLast, 30, 1}, {10, lmLast, 10, 1}, {10, lmLast, 9, 2},
      {0, lmLast, 3, 1},   {10, lmFirst, 3, 1}, {10, lmFirst, 0, 1}, {10, lmNone, 0, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FirstShownPosition(c.count, c.mode, c.n), c.first)
        << c.count << " " << c.mode << " " << c.n;
}

TEST(FileResults, FillFromNames) {
  TempTree tree;
  const std::string a = tree.File("a.txt", "hello");
  const std::string gone = tree.Path("gone.txt");
  const std::string dir = tree.Dir("sub");
  TVXStrList names;
  names.Add(a);
  names.Add(gone);
  names.Add(dir);
  // The same name twice must give two entries: the fill neither merges nor skips duplicates.
  names.Add(a);
  // The entry already present must survive at index 0, as the fill appends.
  TFileInfoArray arr = {Entry("earlier", 1)};
  FillFileInfoArray(names, arr);
  ASSERT_EQ(arr.size(), 5u);
  EXPECT_EQ(Names(arr), (std::vector<std::string>{"earlier", a, gone, dir, a}));

  EXPECT_EQ(arr[1].Size, 5);
  EXPECT_GE(arr[1].Attrs, 0);
  // The tolerance of 1.0 is a whole day, enough to tell a time that was read from the unknown 0.
  EXPECT_NEAR(arr[1].LastWriteTime, platform::LocalNow(), 1.0);
  // What cannot be read is unknown: times 0, attributes -1, and the size
  // too (the listing shows "-" and logs it), not a size of 0.
  for (const std::size_t i : {2u, 3u}) {
    // Index 2 is the missing file and index 3 the directory; the fill leaves both in the same
    // unknown state.
    EXPECT_EQ(arr[i].Size, -1) << i;
    EXPECT_EQ(arr[i].Attrs, -1) << i;
    EXPECT_EQ(arr[i].CreationTime, 0) << i;
    EXPECT_EQ(arr[i].LastWriteTime, 0) << i;
    EXPECT_EQ(arr[i].LastAccessTime, 0) << i;
  }
}

// A listing that needs less of the status reads less: nothing at all leaves
// each entry as an unreadable one, and without times they stay unknown.
TEST(FileResults, FillReadsWhatTheListingNeeds) {
  TempTree tree;
  TVXStrList names;
  names.Add(tree.File("a.txt", "hello"));
  const struct {
    records::StatusNeed need;
    std::int64_t size;
    bool attrs, times;
  } cases[] = {
      {records::StatusNeed::kNone, -1, false, false},
      {records::StatusNeed::kWithoutTimes, 5, true, false},
      {records::StatusNeed::kAll, 5, true, true},
  };
  for (const auto& c : cases) {
    for (const unsigned threads : {1u, 4u}) {
      TFileInfoArray arr;
      FillFileInfoArray(names, arr, threads, nullptr, c.need);
      ASSERT_EQ(arr.size(), 1u);
      const TFileExtInfo& e = arr[0];
      // A scoped enum cannot be streamed into the failure message, so its number is used.
      const int need = static_cast<int>(c.need);
      EXPECT_EQ(e.FileName, names.GetItems(0)) << need;
      EXPECT_EQ(e.Size, c.size) << need;
      EXPECT_EQ(e.Attrs >= 0, c.attrs) << need;
      // Times differ from run to run, so the cases only tell a time that was read from the unknown
      // 0.
      EXPECT_EQ(e.LastWriteTime != 0, c.times) << need;
      EXPECT_EQ(e.CreationTime != 0, c.times) << need;
      EXPECT_EQ(e.LastAccessTime != 0, c.times) << need;
    }
  }
}

}  // namespace

namespace {

// Threads read the entries in chunks; whatever the number, every entry is the
// one the single-thread fill makes, in list order (missing names included).
TEST(FileResults, FillOnManyThreadsGivesTheSameEntries) {
  TempTree dir;
  TVXStrList names;
  for (int d = 0; d < 5; ++d) {
    // Five directories of 230 names make 1,150 entries. Names with i % 37 == 5 (5, 42, 79 and so
    // on up to 227) are never created, and the others hold i bytes, so neighbours swapped by a
    // thread differ in size as well as name.
    for (int i = 0; i < 230; ++i) {
      const std::string file = "d" + std::to_string(d) + "/f" + std::to_string(i);
      names.Add(i % 37 == 5 ? dir.Path(file + ".missing")
                            : dir.File(file, std::string(static_cast<std::size_t>(i), 'x')));
    }
  }
  TFileInfoArray one;
  FillFileInfoArray(names, one, 1);
  for (const unsigned threads : {2u, 7u, 64u}) {
    // The earlier entry shifts each new one by one place, so threads must write relative to where
    // the appended part begins.
    TFileInfoArray many = {Entry("earlier", 1)};
    FillFileInfoArray(names, many, threads);
    ASSERT_EQ(many.size(), one.size() + 1);
    for (std::size_t i = 0; i < one.size(); ++i) {
      const TFileExtInfo &a = one[i], &b = many[i + 1];
      ASSERT_EQ(b.FileName, a.FileName) << threads;
      EXPECT_EQ(b.Size, a.Size) << a.FileName;
      EXPECT_EQ(b.Attrs, a.Attrs) << a.FileName;
      EXPECT_EQ(b.LastWriteTime, a.LastWriteTime) << a.FileName;
      EXPECT_EQ(b.CreationTime, a.CreationTime) << a.FileName;
    }
  }
  // Entries 5 and 6 are d0/f5, which is missing, and d0/f6 with six bytes. Checking them directly
  // rules out a reference in which nothing was read.
  EXPECT_EQ(one[5].Attrs, -1);
  EXPECT_EQ(one[6].Size, 6);
}

}  // namespace
