#pragma once
// Locale-independent formatting of date-times with "$" tokens:
// $Y year, $M month, $D day, $H hour, $MIN minute, $S second, $MS millisecond.
#include <string>
#include <string_view>

#include "platform/date_time.h"

// The pattern with every token replaced, letter case ignored. Tokens are
// replaced in the order $Y, $MIN, $MS, $M, $D, $H, $S, each over the result
// of the one before, so "$M" never eats the start of "$MIN" or "$MS"; a token
// inside a separator is replaced too.
std::string DateTimeToStrEx(TDateTime value, std::string_view pattern);

// ISO 8601 with milliseconds and the UTC offset (minutes east), for
// machine-readable output: 2025-04-03T19:55:39.123+02:00. The year is written
// with at least four digits.
std::string DateTimeToIso8601(TDateTime local, int utcOffsetMinutes);

// The same, always replacing token by token (the one-pass form above is
// checked against it).
std::string DateTimeToStrExTokenByToken(TDateTime value, std::string_view pattern);
