/*
 * Converts between calendar fields, Unix seconds and day-count doubles by way of whole days from
 * 1970-01-01. Encoding turns the date into such a day and adds the time as a fraction; decoding
 * rounds to whole milliseconds first and then splits them. Fields are not range-checked.
 */
#include "platform/date_time.h"

#include <cmath>

namespace platform {
namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;
// Day number of 1899-12-30 counted from 1970-01-01.
constexpr std::int64_t kEpochOffsetDays = -25'569;

// Days since 1970-01-01 of a civil date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years run from March here, so January and February belong to the year before and a leap day
  // comes last.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01, era is 4 and doe 135080, so 584388 + 135080 - 719468 gives day 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The corrections keep leap days from spilling into a further year: the last doe, 146096, gives
  // 145999 / 365 = 399, not 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}

// A day counted from 1970-01-01 and the milliseconds into it to a date-time.
TDateTime FromUnixDay(std::int64_t unixDay, double msOfDay) {
  return static_cast<double>(unixDay - kEpochOffsetDays) + msOfDay / static_cast<double>(kMsPerDay);
}

}  // namespace

TDateTime EncodeDateTime(const TDateTimeParts& p) {
  const double ms = ((p.Hour * 60.0 + p.Minute) * 60.0 + p.Second) * 1000.0 + p.Millisecond;
  return FromUnixDay(
      DaysFromCivil(p.Year, static_cast<unsigned>(p.Month), static_cast<unsigned>(p.Day)), ms);
}

TDateTime UnixTimeToDateTime(std::int64_t seconds, int milliseconds) {
  std::int64_t days = seconds / 86400;
  std::int64_t secondOfDay = seconds % 86400;
  // Division truncates toward zero, so second -1 gives day 0 and remainder -1; this makes it
  // second 86399 of day -1.
  if (secondOfDay < 0) {
    secondOfDay += 86400;
    --days;
  }
  return FromUnixDay(days, static_cast<double>(secondOfDay * 1000 + milliseconds));
}

TDateTimeParts DecodeDateTime(TDateTime value) {
  // Rounding before the split lets a time just short of midnight carry into the next day instead
  // of giving second 60.
  const std::int64_t total = std::llround(value * static_cast<double>(kMsPerDay));
  std::int64_t days = total / kMsPerDay;
  std::int64_t ms = total % kMsPerDay;
  if (ms < 0) {
    ms += kMsPerDay;
    --days;
  }
  TDateTimeParts p;
  CivilFromDays(days + kEpochOffsetDays, p.Year, p.Month, p.Day);
  p.Millisecond = static_cast<int>(ms % 1000);
  p.Second = static_cast<int>(ms / 1000 % 60);
  p.Minute = static_cast<int>(ms / 60000 % 60);
  p.Hour = static_cast<int>(ms / 3600000);
  return p;
}

}  // namespace platform
