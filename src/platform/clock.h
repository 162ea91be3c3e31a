#pragma once
// Clocks: a millisecond counter for measuring durations and the local
// calendar time for time stamps.
#include <cstdint>

#include "platform/date_time.h"

namespace platform {

// Milliseconds from a clock that never goes backwards (the performance
// counter, else the tick count, on Windows; the monotonic clock on Linux).
// Only differences between two values mean anything.
std::int64_t MonotonicMs();

// The same clock read cheaply, to within a few milliseconds (Linux's coarse
// monotonic clock; the tick count on Windows, in steps of about 16 ms): for
// checks made once per line written, where MonotonicMs would cost more than
// the check saves. Not comparable with MonotonicMs.
std::int64_t CoarseMonotonicMs();

// The local date and time now, with milliseconds.
TDateTime LocalNow();

// The offset of local time from UTC, in minutes east, in force at the local
// date-time `local` (for stamps such as 2025-04-03T19:55:39.123+02:00). In an
// hour that the clock repeats when summer time ends, the system picks one of
// the two. 0 when the system cannot tell. May be called from any thread.
int LocalUtcOffsetMinutes(TDateTime local);

}  // namespace platform
