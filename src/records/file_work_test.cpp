#include "records/file_work.h"

#include <gtest/gtest.h>

namespace {

TEST(StorageJobCount, JobsSetsTheExactCountForStorageWorkToo) {
  for (const int jobs : {1, 2, 7, 64}) {
    TAppParams params;
    params.Jobs = jobs;
    EXPECT_EQ(StorageJobCount(params), static_cast<unsigned>(jobs));
    EXPECT_EQ(JobCount(params), static_cast<unsigned>(jobs));
  }
}

TEST(StorageJobCount, WithoutJobsKeepsSeveralRequestsInFlightPerCore) {
  const TAppParams params;
  EXPECT_EQ(StorageJobCount(params), JobCount(params) * kStorageRequestsPerCore);
  EXPECT_GT(StorageJobCount(params), JobCount(params));
}

TEST(HashingSlotCount, HoldsHashingToTheCoresOnlyWhenTheThreadsOutnumberThem) {
  const TAppParams params;
  const unsigned cores = JobCount(params);
  EXPECT_EQ(HashingSlotCount(params, StorageJobCount(params)), cores);
  EXPECT_EQ(HashingSlotCount(params, cores + 1), cores);
  EXPECT_EQ(HashingSlotCount(params, cores), 0u) << "no more threads than cores: no limit";
  EXPECT_EQ(HashingSlotCount(params, 1), 0u);
}

TEST(HashingSlotCount, JobsIsExactForHashingToo) {
  for (const int jobs : {1, 8, 64}) {
    TAppParams params;
    params.Jobs = jobs;
    EXPECT_EQ(HashingSlotCount(params, StorageJobCount(params)), 0u) << jobs;
  }
}

}  // namespace
