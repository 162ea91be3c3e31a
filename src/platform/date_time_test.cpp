#include "platform/date_time.h"

#include <gtest/gtest.h>

TEST(DateTime, EncodesKnownDays) {
  EXPECT_DOUBLE_EQ(platform::EncodeDateTime({1899, 12, 30, 0, 0, 0, 0}), 0.0);
  EXPECT_DOUBLE_EQ(platform::EncodeDateTime({1900, 1, 1, 0, 0, 0, 0}), 2.0);
  EXPECT_DOUBLE_EQ(platform::EncodeDateTime({2018, 3, 19, 12, 0, 0, 0}), 43178.5);
}

TEST(DateTime, RoundTripsToTheMillisecond) {
  const TDateTimeParts cases[] = {{2018, 3, 19, 14, 5, 9, 7}, {987, 6, 1, 23, 59, 59, 999},
                                  {2000, 2, 29, 0, 0, 0, 1}, {1899, 12, 29, 12, 30, 0, 0}};
  for (const auto& in : cases) {
    const TDateTimeParts out = platform::DecodeDateTime(platform::EncodeDateTime(in));
    EXPECT_EQ(out.Year, in.Year);
    EXPECT_EQ(out.Month, in.Month);
    EXPECT_EQ(out.Day, in.Day);
    EXPECT_EQ(out.Hour, in.Hour);
    EXPECT_EQ(out.Minute, in.Minute);
    EXPECT_EQ(out.Second, in.Second);
    EXPECT_EQ(out.Millisecond, in.Millisecond);
  }
}
