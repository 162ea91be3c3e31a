/*
 * Reads the system clocks as whole milliseconds or local date-times. The monotonic readings suit
 * measuring intervals, as their zero point has no calendar meaning; the wall clock can jump when
 * the time is set.
 */
#include "platform/clock.h"

#include <time.h>

#include "platform/posix/local_time.h"

namespace platform {

std::int64_t MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

std::int64_t CoarseMonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

TDateTime LocalNow() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return posix::LocalDateTime(ts.tv_sec, static_cast<int>(ts.tv_nsec / 1'000'000));
}

int LocalUtcOffsetMinutes(TDateTime local) {
  const TDateTimeParts p = DecodeDateTime(local);
  tm fields{};
  fields.tm_year = p.Year - 1900;
  fields.tm_mon = p.Month - 1;
  fields.tm_mday = p.Day;
  fields.tm_hour = p.Hour;
  fields.tm_min = p.Minute;
  fields.tm_sec = p.Second;
  fields.tm_isdst = -1;  // the system decides whether summer time applies
  const time_t seconds = mktime(&fields);
  long offset = 0;
  // mktime returns -1 for failure and also for the second before the epoch; both give 0 here.
  if (seconds == static_cast<time_t>(-1) || !posix::LocalOffsetAt(seconds, offset)) return 0;
  return static_cast<int>(offset / 60);
}

}  // namespace platform
