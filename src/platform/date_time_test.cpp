/*
 * Checks the date-time conversions with fixed day numbers, with a round trip through both
 * directions, and with Unix seconds compared to the encoding of the same calendar fields. Encoding
 * is pinned to known values first, since the other two tests build on it.
 */
#include "platform/date_time.h"

#include <gtest/gtest.h>

TEST(DateTime, EncodesKnownDays) {
  EXPECT_DOUBLE_EQ(platform::EncodeDateTime({1899, 12, 30, 0, 0, 0, 0}), 0.0);
  EXPECT_DOUBLE_EQ(platform::EncodeDateTime({1900, 1, 1, 0, 0, 0, 0}), 2.0);
  EXPECT_DOUBLE_EQ(platform::EncodeDateTime({2018, 3, 19, 12, 0, 0, 0}), 43178.5);
}

TEST(DateTime, RoundTripsToTheMillisecond) {
  // Year 987 and 1899-12-29 lie before day 0. The latter at 12:30 is -1 plus about 0.52, a
  // negative value whose fraction still counts forward from midnight.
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

TEST(DateTime, UnixTimesCountFrom1970WithDaysEndingAtMidnight) {
  const struct {
    std::int64_t seconds;
    int milliseconds;
    TDateTimeParts parts;
  } cases[] = {
      {0, 0, {1970, 1, 1, 0, 0, 0, 0}},
      {86399, 999, {1970, 1, 1, 23, 59, 59, 999}},
      {1521468309, 7, {2018, 3, 19, 14, 5, 9, 7}},
      // Before 1970 the day still starts at midnight, not at the next one.
      {-1, 0, {1969, 12, 31, 23, 59, 59, 0}},
      {-86400, 500, {1969, 12, 31, 0, 0, 0, 500}},
      {-2209161600, 0, {1899, 12, 30, 0, 0, 0, 0}},
  };
  // The last case is -25569 days of 86400 seconds, which lands exactly on day 0.
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(platform::UnixTimeToDateTime(c.seconds, c.milliseconds),
                     platform::EncodeDateTime(c.parts))
        << c.seconds;
}
