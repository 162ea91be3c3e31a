#pragma once
// Seconds since 1970 (UTC) plus milliseconds to a local date-time. Linux-only;
// used by the implementations in this folder.
#include <time.h>

#include "platform/date_time.h"

namespace platform::posix {

// 0 when the time cannot be converted.
inline TDateTime LocalDateTime(time_t seconds, int milliseconds) {
  tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return 0.0;
  TDateTimeParts parts;
  parts.Year = local.tm_year + 1900;
  parts.Month = local.tm_mon + 1;
  parts.Day = local.tm_mday;
  parts.Hour = local.tm_hour;
  parts.Minute = local.tm_min;
  // A leap second reads as the last millisecond-accurate second of the minute.
  parts.Second = local.tm_sec > 59 ? 59 : local.tm_sec;
  parts.Millisecond = milliseconds;
  return EncodeDateTime(parts);
}

}  // namespace platform::posix
