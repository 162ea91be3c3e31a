#pragma once
// SYSTEMTIME calendar fields to a date-time. Windows-only; used by the
// implementations in this folder.
#include <windows.h>

#include "platform/date_time.h"

namespace platform::win {

inline TDateTime SystemTimeToDateTime(const SYSTEMTIME& st) {
  TDateTimeParts parts;
  parts.Year = st.wYear;
  parts.Month = st.wMonth;
  parts.Day = st.wDay;
  parts.Hour = st.wHour;
  parts.Minute = st.wMinute;
  parts.Second = st.wSecond;
  parts.Millisecond = st.wMilliseconds;
  return EncodeDateTime(parts);
}

}  // namespace platform::win
