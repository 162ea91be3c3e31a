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

// The local date and time now, with milliseconds.
TDateTime LocalNow();

}  // namespace platform
