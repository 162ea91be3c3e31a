#pragma once
// Date-times are days since 1899-12-30 00:00 as a double, the fraction being
// the time of day. These helpers convert between that and calendar fields;
// they make no system call and are shared by both targets.
#include <cstdint>

using TDateTime = double;

struct TDateTimeParts {
  int Year = 1899;
  int Month = 12;
  int Day = 30;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;
};

namespace platform {

// Calendar fields (proleptic Gregorian) to a date-time.
TDateTime EncodeDateTime(const TDateTimeParts& parts);
// A date-time to calendar fields, rounded to the nearest millisecond.
TDateTimeParts DecodeDateTime(TDateTime value);
// Seconds since 1970-01-01 00:00 plus milliseconds to a date-time, in the
// same frame: seconds already shifted to local time give a local date-time.
TDateTime UnixTimeToDateTime(std::int64_t seconds, int milliseconds);

}  // namespace platform
