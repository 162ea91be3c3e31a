/*
 * Supplies monotonic milliseconds, the local time and the local offset from UTC through Windows
 * calls. The two monotonic clocks share no state, and their values should not be mixed, as they
 * may come from different counters.
 */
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
    // With f = 10000000 and c = 25007500, whole seconds give 2000 and the rest (5007500000 +
    // 5000000) / 10000000 = 501, together 2501.
    return (c / f) * 1000 + ((c % f) * 1000 + f / 2) / f;
  }
  return static_cast<std::int64_t>(GetTickCount64());
}

std::int64_t CoarseMonotonicMs() { return static_cast<std::int64_t>(GetTickCount64()); }

TDateTime LocalNow() {
  SYSTEMTIME st{};
  GetLocalTime(&st);
  return win::SystemTimeToDateTime(st);
}

int LocalUtcOffsetMinutes(TDateTime local) {
  const TDateTimeParts p = DecodeDateTime(local);
  SYSTEMTIME localTime{};
  localTime.wYear = static_cast<WORD>(p.Year);
  localTime.wMonth = static_cast<WORD>(p.Month);
  localTime.wDay = static_cast<WORD>(p.Day);
  localTime.wHour = static_cast<WORD>(p.Hour);
  localTime.wMinute = static_cast<WORD>(p.Minute);
  localTime.wSecond = static_cast<WORD>(p.Second);
  SYSTEMTIME utcTime{};
  FILETIME localFile{}, utcFile{};
  // A null zone means the system's current one. Any failed conversion gives offset 0.
  if (!TzSpecificLocalTimeToSystemTime(nullptr, &localTime, &utcTime) ||
      !SystemTimeToFileTime(&localTime, &localFile) || !SystemTimeToFileTime(&utcTime, &utcFile))
    return 0;
  const auto ticks = [](const FILETIME& f) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(f.dwHighDateTime) << 32) |
                                     f.dwLowDateTime);
  };
  // File times count 100-nanosecond steps.
  return static_cast<int>((ticks(localFile) - ticks(utcFile)) / (60LL * 10'000'000));
}

}  // namespace platform
