/*
 * Checks the platform clocks against the standard library's sleep and system clock. The counters
 * are tested for order and progress, the calendar functions by converting Unix time to a day count
 * and comparing within a tolerance.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

TEST(ClockTest, MillisecondsNeverGoBackAndDoAdvance) {
  const struct {
    const char* name;
    std::int64_t (*clock)();
    std::int64_t stepMs;  // how far it may lag: the tick count moves in steps of about 16 ms
  } clocks[] = {{"monotonic", &platform::MonotonicMs, 0},
                {"coarse", &platform::CoarseMonotonicMs, 20}};
  for (const auto& c : clocks) {
    SCOPED_TRACE(c.name);
    std::int64_t previous = c.clock();
    for (int i = 0; i < 100000; ++i) {
      const std::int64_t now = c.clock();
      // Equal readings are fine, as many calls fall within one millisecond.
      ASSERT_GE(now, previous);
      previous = now;
    }
    const std::int64_t before = c.clock();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    // After a sleep of 60 ms the monotonic clock must show at least 50, the coarse one 30.
    EXPECT_GE(c.clock() - before, 50 - c.stepMs);
  }
}

TEST(ClockTest, LocalNowIsTodaysDateAndTime) {
  const TDateTime now = platform::LocalNow();
  const TDateTimeParts parts = platform::DecodeDateTime(now);
  EXPECT_GE(parts.Year, 2024);
  EXPECT_LT(parts.Year, 2200);
  // Local and universal time differ by at most 14 hours.
  const auto unixSeconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  // Day 25569 of a TDateTime is 1 January 1970, so 129600 seconds give 25570.5.
  const double utcDays = 25569.0 + static_cast<double>(unixSeconds) / 86400.0;
  EXPECT_LT(std::abs(now - utcDays), 14.5 / 24.0);
  const TDateTime later = platform::LocalNow();
  EXPECT_LT(std::abs(later - now), 5.0 / 86400.0);
}

TEST(ClockTest, UtcOffsetOfNowJoinsLocalAndUniversalTime) {
  const auto unixSeconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  const TDateTime now = platform::LocalNow();
  const int offset = platform::LocalUtcOffsetMinutes(now);
  EXPECT_LE(std::abs(offset), 14 * 60);
  // Time zones in use today lie on quarter hours.
  EXPECT_EQ(offset % 15, 0);
  // Local time minus the offset is universal time.
  const double utcDays = 25569.0 + static_cast<double>(unixSeconds) / 86400.0;
  // East is positive: +120 minutes subtracts 1/12 day. Dividing by 1440.0 keeps the fraction that
  // integer division would drop.
  EXPECT_LT(std::abs(now - offset / 1440.0 - utcDays), 5.0 / 86400.0);
}

}  // namespace
