#include "platform/clock.h"

#include <time.h>

#include "platform/posix/local_time.h"

namespace platform {

std::int64_t MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

TDateTime LocalNow() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return posix::LocalDateTime(ts.tv_sec, static_cast<int>(ts.tv_nsec / 1'000'000));
}

}  // namespace platform
