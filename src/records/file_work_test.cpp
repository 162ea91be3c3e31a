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

}  // namespace
