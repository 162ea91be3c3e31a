/*
 * Checks which parameters make a listing read file status, and how the job counts follow from -j.
 * The status cases are a table: each applies its own change to fresh parameters and states the
 * least reading that satisfies it. The job tests compare the two counts with each other, so they
 * do not depend on the processors of the machine.
 */
#include "records/file_work.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using records::StatusNeed;

// Every consumer of a file's status, one run's parameters at a time: a
// name-only line reads none of it, and only a time asks for the times.
TEST(ListingStatusNeed, EachConsumerAsksForWhatItUses) {
  using Set = std::function<void(TAppParams&)>;
  const struct {
    const char* what;
    Set set;
    // Kept apart from the parameters because whether colours are shown is passed as an argument of
    // its own.
    bool colorsShown;
    StatusNeed expected;
  } cases[] = {
      {"names only", [](TAppParams&) {}, false, StatusNeed::kNone},
      {"-n, -x, -cs, -hus", [](TAppParams& p) {
         // Several flags share one case: the expected kNone holds only if none of them adds a
         // need.
         p.ShowFileNumbers = p.CommandsOnly = p.CaseSensitive = true;
         p.HighlightStr = "a";
       }, false, StatusNeed::kNone},
      {"-lm last", [](TAppParams& p) { p.LimitMode = lmLast; p.LimitCount = 3; },
       false, StatusNeed::kNone},
      {"-sb=name", [](TAppParams& p) { p.SortBy = sbName; }, false, StatusNeed::kNone},
      {"-0 with columns", [](TAppParams& p) {
         // Three size, attribute and link columns, a time column and shown colours are all set,
         // yet nothing is read, because none of them counts outside the text format.
         p.ListingFormat = lfPrint0;
         p.ShowFileSize = p.ShowFileAttrs = p.ShowLinkTargets = p.ShowFileLastWriteTime = true;
       }, true, StatusNeed::kNone},
      {"exe colour without colours", [](TAppParams& p) { p.HighlightExe = true; }, false,
       StatusNeed::kNone},
      {"-hn in colour", [](TAppParams& p) { p.HighlightExe = false; }, true, StatusNeed::kNone},
      {"exe colour in colour", [](TAppParams& p) { p.HighlightExe = true; }, true,
       StatusNeed::kWithoutTimes},
      {"-s", [](TAppParams& p) { p.ShowFileSizeBytes = true; }, false, StatusNeed::kWithoutTimes},
      {"-S", [](TAppParams& p) { p.ShowFileSize = true; }, false, StatusNeed::kWithoutTimes},
      {"-a", [](TAppParams& p) { p.ShowFileAttrs = true; }, false, StatusNeed::kWithoutTimes},
      {"link targets", [](TAppParams& p) { p.ShowLinkTargets = true; }, false,
       StatusNeed::kWithoutTimes},
      {"-u", [](TAppParams& p) { p.ShowSummary = true; }, false, StatusNeed::kWithoutTimes},
      {"-0 -u", [](TAppParams& p) { p.ListingFormat = lfPrint0; p.ShowSummary = true; }, false,
       StatusNeed::kWithoutTimes},
      {"-sb=size", [](TAppParams& p) { p.SortBy = sbSize; }, false, StatusNeed::kWithoutTimes},
      {"--crc", [](TAppParams& p) { p.CalcCrc32 = true; }, false, StatusNeed::kWithoutTimes},
      {"--sums --sha2 -dw", [](TAppParams& p) {
         // The digest alone sets the need here. The write time column is set too, but is ignored
         // because the format is not text.
         p.ListingFormat = lfGnuSums;
         p.CalcSha2 = p.ShowFileLastWriteTime = true;
       }, false, StatusNeed::kWithoutTimes},
      {"-vi", [](TAppParams& p) { p.ShowVersionInfo = true; }, false, StatusNeed::kWithoutTimes},
      {"-dc", [](TAppParams& p) { p.ShowFileCreationTime = true; }, false, StatusNeed::kAll},
      {"-dw", [](TAppParams& p) { p.ShowFileLastWriteTime = true; }, false, StatusNeed::kAll},
      {"-da", [](TAppParams& p) { p.ShowFileLastAccessTime = true; }, false, StatusNeed::kAll},
      {"-sb=dw", [](TAppParams& p) { p.SortBy = sbLastWriteTime; }, false, StatusNeed::kAll},
      {"-sb=dc -0", [](TAppParams& p) { p.SortBy = sbCreationTime; p.ListingFormat = lfPrint0; },
       false, StatusNeed::kAll},
      {"-sb=da", [](TAppParams& p) { p.SortBy = sbLastAccessTime; }, false, StatusNeed::kAll},
      {"--json", [](TAppParams& p) { p.ListingFormat = lfJson; }, false, StatusNeed::kAll},
      {"--conflicts", [](TAppParams& p) { p.ShowConflicts = true; }, false, StatusNeed::kAll},
  };
  for (const auto& c : cases) {
    TAppParams params;
    // Set before the case's own change, so that "-hn in colour" can turn it off again. With it on
    // throughout, the cases with colorsShown false also prove that the highlight alone costs
    // nothing.
    params.HighlightExe = true;
    c.set(params);
    EXPECT_EQ(records::ListingStatusNeed(params, c.colorsShown), c.expected) << c.what;
  }
}

TEST(StorageJobCount, JobsSetsTheExactCountForStorageWorkToo) {
  // An explicit count is taken as it is and not multiplied for storage: 7 stays 7 in both
  // functions rather than becoming 28.
  for (const int jobs : {1, 2, 7, 64}) {
    TAppParams params;
    params.Jobs = jobs;
    EXPECT_EQ(StorageJobCount(params), static_cast<unsigned>(jobs));
    EXPECT_EQ(JobCount(params), static_cast<unsigned>(jobs));
  }
}

TEST(StorageJobCount, WithoutJobsKeepsSeveralRequestsInFlightPerCore) {
  // Relies on the default parameters leaving Jobs at zero or below, so that both counts come from
  // the processors.
  const TAppParams params;
  EXPECT_EQ(StorageJobCount(params), JobCount(params) * kStorageRequestsPerCore);
  // The equality above would also hold with a factor of 1; this line demands that storage work
  // really gets more requests than there are processors.
  EXPECT_GT(StorageJobCount(params), JobCount(params));
}

}  // namespace
