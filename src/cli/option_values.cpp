/*
 * Turns the text of option values into enums and numbers: colour mode, sort column and direction,
 * file limit, thread count and search depth. Words are brought to upper case and trimmed before
 * they are compared, and numbers go through one strict integer parser, with a range check where
 * the option has bounds. The public functions return false for a bad value and write the parsed
 * result on success alone, so a default already in place survives. The limit parser also hands
 * back a message for some failures.
 */
#include "cli/option_values.h"

#include <charconv>
#include <utility>

#include "support/strings.h"

namespace {

const char* const kNonNegative = "The number of files must be non-negative integer.";

// A whole signed 32-bit number and nothing else (an optional sign, digits).
bool TryParseInt32(const std::string& text, std::int32_t& result) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  // std::from_chars reads a minus sign but no plus, so a plus is stepped over by hand. Without the
  // second test "+-5" would then pass as -5.
  if (begin != end && *begin == '+') {
    ++begin;
    if (begin != end && *begin == '-') return false;
  }
  if (begin == end) return false;
  std::int32_t value = 0;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  // The error code catches overflow, such as 2147483648, and the pointer test catches trailing
  // text, such as "10x".
  if (ec != std::errc() || ptr != end) return false;
  result = value;
  return true;
}

// A whole number from low to high, blanks around it allowed; result untouched
// on failure.
bool TryParseInRange(const std::string& value, std::int32_t low, std::int32_t high,
                     std::int32_t& result) {
  std::int32_t n = 0;
  if (!TryParseInt32(Trim(value), n) || n < low || n > high) return false;
  result = n;
  return true;
}

// "F10", "FIRST 10", "L5"...: the prefix before the first digit must be one of
// the two words given, the rest a count above 0.
bool TryParsePrefixedCount(const std::string& v, const char* shortWord, const char* longWord,
                           std::int32_t& count, std::string& errorText) {
  // The position counts from 1, and 0 means no digit. For "FIRST 10" it is 7: the first 6
  // characters trim to "FIRST" and the rest is "10".
  const std::int32_t digit = FirstDigitPos(v);
  if (digit == 0) return false;
  const std::string prefix = Trim(std::string_view(v).substr(0, digit - 1));
  if (prefix != shortWord && prefix != longWord) return false;
  const std::string rest = Trim(std::string_view(v).substr(digit - 1));
  std::int32_t n = 0;
  if (!TryParseInt32(rest, n)) {
    errorText = "Invalid or too large number: " + rest;
    return false;
  }
  // The rest starts with a digit, so it is 0 that ends here: "F0" is refused, although a plain "0"
  // is accepted by TryParseLimit.
  if (n <= 0) {
    errorText = kNonNegative;
    return false;
  }
  count = n;
  return true;
}

}  // namespace

bool TryParseColorMode(const std::string& value, TColorMode& mode) {
  const std::string v = UpperTrim(value);
  const std::pair<const char*, TColorMode> names[] = {
      {"AUTO", TColorMode::Auto}, {"ALWAYS", TColorMode::Always}, {"NEVER", TColorMode::Never}};
  for (const auto& [name, named] : names) {
    if (v != name) continue;
    mode = named;
    return true;
  }
  return false;
}

bool TryParseSortDirection(const std::string& value, TSortDirection& direction) {
  const std::string v = UpperTrim(value);
  if (v == "A" || v == "ASCENDING") {
    direction = sdAscending;
    return true;
  }
  if (v == "D" || v == "DESCENDING") {
    direction = sdDescending;
    return true;
  }
  return false;
}

bool TryParseSortBy(const std::string& value, TSortBy& sortBy) {
  static const struct {
    const char* name;
    TSortBy column;
  } kColumns[] = {{"NAME", sbName},          {"SIZE", sbSize},
                  {"DC", sbCreationTime},    {"DW", sbLastWriteTime},
                  {"DA", sbLastAccessTime},  {"NONE", sbNone}};
  const std::string v = UpperTrim(value);
  for (const auto& entry : kColumns) {
    if (v == entry.name) {
      sortBy = entry.column;
      return true;
    }
  }
  return false;
}

// A false result may come with an empty errorText, as for "abc" or a plain number too large for 32
// bits, so the caller needs a general message for that case.
bool TryParseLimit(const std::string& value, TLimitMode& mode, std::int32_t& count,
                   std::string& errorText) {
  errorText.clear();
  const std::string v = UpperTrim(value);
  std::int32_t n = 0;
  if (TryParseInt32(v, n)) {
    if (n < 0) {
      errorText = kNonNegative;
      return false;
    }
    mode = lmFirst;
    count = n;
    return true;
  }
  if (v == "N" || v == "NONE") {
    mode = lmNone;
    count = 0;
    return true;
  }
  if (!v.empty() && v.front() == 'F') {
    if (!TryParsePrefixedCount(v, "F", "FIRST", n, errorText)) return false;
    mode = lmFirst;
    count = n;
    return true;
  }
  if (!v.empty() && v.front() == 'L') {
    if (!TryParsePrefixedCount(v, "L", "LAST", n, errorText)) return false;
    mode = lmLast;
    count = n;
    return true;
  }
  return false;
}

bool TryParseJobs(const std::string& value, std::int32_t& jobs) {
  return TryParseInRange(value, 1, kMaxJobs, jobs);
}

bool TryParseDepth(const std::string& value, std::uint16_t& depth) {
  std::int32_t n = 0;
  // The bounds make the cast below lossless.
  if (!TryParseInRange(value, 0, 65535, n)) return false;
  depth = static_cast<std::uint16_t>(n);
  return true;
}
