/*
 * Checks the timers by sleeping between their calls and comparing the result with a loose lower
 * bound, and the text form against exact strings. The global start and stop are shared by the
 * whole process, so the steps that use them depend on their order within the test.
 */
#include "support/time_logger.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace {

TEST(TimeLoggerTest, MsToTimeStrPadsEveryField) {
  const struct {
    std::int32_t ms;
    const char* text;
  } cases[] = {
      {0, "00:00:00.000"},
      {-5, "00:00:00.000"},
      {INT32_MIN, "00:00:00.000"},
      {1, "00:00:00.001"},
      {999, "00:00:00.999"},
      {1000, "00:00:01.000"},
      {60'000, "00:01:00.000"},
      {3'723'004, "01:02:03.004"},
      {86'399'999, "23:59:59.999"},
      {360'000'000, "100:00:00.000"},
      {INT32_MAX, "596:31:23.647"},
  };
  for (const auto& c : cases) EXPECT_EQ(MsToTimeStr(c.ms), c.text) << c.ms;
}

TEST(TimeLoggerTest, TimersMeasureTheTimeBetweenTheirCalls) {
  TClassTimeLogger logger;
  // The end is still 0 while the start already holds a clock reading.
  EXPECT_LT(logger.ElapsedTimeMs(), 0);  // no EndLog yet
  logger.StartLog();
  std::this_thread::sleep_for(std::chrono::milliseconds(25));
  logger.EndLog();
  // The bound lies 10 ms under the sleep to leave room for a coarse clock; there is no upper
  // bound, since a sleep may last longer than asked.
  EXPECT_GE(logger.ElapsedTimeMs(), 15);
  EXPECT_EQ(logger.ElapsedTimeMs(), logger.EndTime() - logger.StartTime());

  StartGlobalTimer();
  std::this_thread::sleep_for(std::chrono::milliseconds(25));
  StopGlobalTimer();
  const std::int64_t elapsed = GlobalElapsedMs();
  EXPECT_GE(elapsed, 15);
  EXPECT_EQ(elapsed, GlobalEndTime() - GlobalStartTime());
  EXPECT_EQ(GlobalElapsedTimeStr(), MsToTimeStr(static_cast<std::int32_t>(elapsed)));
  EXPECT_EQ(GlobalElapsedTimeStr().substr(0, 6), "00:00:");

  // A stop before the start reads as no time at all.
  StopGlobalTimer();
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The start now lies about 5 ms after the stop, so the difference is negative and the text falls
  // back to zero.
  StartGlobalTimer();
  EXPECT_EQ(GlobalElapsedTimeStr(), "00:00:00.000");
}

TEST(TimeLoggerTest, TheClockNeverGoesBack) {
  std::int64_t previous = GetTimeMs();
  for (int i = 0; i < 10000; ++i) {
    const std::int64_t now = GetTimeMs();
    // Equal readings are accepted: many calls fall within one millisecond.
    ASSERT_GE(now, previous);
    previous = now;
  }
}

}  // namespace
