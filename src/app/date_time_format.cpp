/*
 * Turns a date value into text by replacing the $ tokens of a caller's pattern, one token after
 * another.
 */
#include "app/date_time_format.h"

#include "support/strings.h"

std::string DateTimeToStrEx(TDateTime value, std::string_view pattern) {
  const TDateTimeParts p = platform::DecodeDateTime(value);
  auto two = [](int v) { return PadLeft(IntToText(v), 2, '0'); };
  // The order matters: with $M ahead of $MIN, a date in March would turn "$MIN" into "03IN".
  const std::pair<std::string_view, std::string> tokens[] = {
      {"$Y", IntToText(p.Year)},  {"$MIN", two(p.Minute)},
      {"$MS", PadLeft(IntToText(p.Millisecond), 3, '0')},
      {"$M", two(p.Month)},       {"$D", two(p.Day)},
      {"$H", two(p.Hour)},        {"$S", two(p.Second)},
  };
  std::string out(pattern);
  for (const auto& [token, text] : tokens) out = ReplaceAll(out, token, text, true);
  return out;
}
