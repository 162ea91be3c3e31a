#include "platform/clock.h"

#include <windows.h>

#include "platform/windows/system_time.h"

namespace platform {

std::int64_t MonotonicMs() {
  LARGE_INTEGER frequency{};
  LARGE_INTEGER counter{};
  if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart != 0 &&
      QueryPerformanceCounter(&counter)) {
    // counter * 1000 / frequency, rounded, without the product overflowing.
    const std::int64_t f = frequency.QuadPart;
    const std::int64_t c = counter.QuadPart;
    return (c / f) * 1000 + ((c % f) * 1000 + f / 2) / f;
  }
  return static_cast<std::int64_t>(GetTickCount64());
}

TDateTime LocalNow() {
  SYSTEMTIME st{};
  GetLocalTime(&st);
  return win::SystemTimeToDateTime(st);
}

}  // namespace platform
