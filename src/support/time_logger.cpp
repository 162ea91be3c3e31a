/*
 * Measures spans in milliseconds on a monotonic clock, either per TClassTimeLogger object or with
 * one global timer. Starting and stopping only store a clock reading, and the elapsed functions
 * subtract the two, so the stop call has to come before the result is read.
 */
#include "support/time_logger.h"

#include <cstdio>

#include "platform/clock.h"

namespace {

// The timer of the whole search run; the program is single-threaded.
std::int64_t globalStartTime = 0;
std::int64_t globalEndTime = 0;

}  // namespace

std::int64_t GetTimeMs() { return platform::MonotonicMs(); }

// Construction already starts the measurement; StartLog is needed only to restart it.
TClassTimeLogger::TClassTimeLogger() : StartTime_(GetTimeMs()) {}

void TClassTimeLogger::StartLog() { StartTime_ = GetTimeMs(); }

void TClassTimeLogger::EndLog() { EndTime_ = GetTimeMs(); }

std::int64_t TClassTimeLogger::ElapsedTimeMs() const { return EndTime_ - StartTime_; }

void StartGlobalTimer() { globalStartTime = GetTimeMs(); }

void StopGlobalTimer() { globalEndTime = GetTimeMs(); }

std::int64_t GlobalStartTime() { return globalStartTime; }

std::int64_t GlobalEndTime() { return globalEndTime; }

// Does not read the clock, so a running timer shows no progress here.
std::int64_t GlobalElapsedMs() { return globalEndTime - globalStartTime; }

std::string GlobalElapsedTimeStr() {
  // A difference beyond 32 bits wraps as the 32-bit millisecond count would.
  return MsToTimeStr(static_cast<std::int32_t>(GlobalElapsedMs()));
}

std::string MsToTimeStr(std::int32_t ms) {
  if (ms <= 0) return "00:00:00.000";
  // Each unit is taken out before the next: 3723004 ms gives 1 h, 2 min, 3 s and 4 ms, printed as
  // "01:02:03.004".
  const std::int32_t hours = ms / 3'600'000;
  ms -= hours * 3'600'000;
  const std::int32_t minutes = ms / 60'000;
  ms -= minutes * 60'000;
  const std::int32_t seconds = ms / 1000;
  ms -= seconds * 1000;
  char buffer[32];
  // %02d is a minimum width, so hours may grow to three digits; the int32 maximum prints as
  // "596:31:23.647".
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d.%03d", static_cast<int>(hours),
                static_cast<int>(minutes), static_cast<int>(seconds), static_cast<int>(ms));
  return buffer;
}
