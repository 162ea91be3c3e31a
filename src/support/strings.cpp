/*
 * Byte-oriented text helpers plus a replacement routine that never cuts a UTF-8 character.
 * RemoveChars calls RemoveAll, which calls ReplaceAll, and there the choice falls between exact
 * bytes and upper-cased comparison. The number formatters first produce plain digits and then pass
 * them on for grouping, padding or a unit. No state survives a call, and each result is a new
 * string.
 */
#include "support/strings.h"

#include <charconv>
#include <limits>

#include "text/utf8.h"

namespace {

// The cast matters where char is signed: bytes from 0x80 up would be negative, pass the test and
// be trimmed off UTF-8 text.
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }

// Whether byte offset end is a character boundary of s, walking from the
// boundary start.
bool EndsOnBoundary(std::string_view s, std::size_t start, std::size_t end) {
  // Searching byte C3 in C3 A9 matches at 0 and ends at 1, but the walk steps from 0 to 2, so the
  // match is refused.
  std::size_t i = start;
  while (i < end) i += Utf8SeqLength(s, i);
  return i == end;
}

// Needs a non-empty oldText: an empty one would match everywhere without advancing i.
std::string ReplaceExact(std::string_view s, std::string_view oldText, std::string_view newText) {
  std::string result;
  result.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    // Matches start and end on character boundaries, so a byte inside a
    // multi-byte character is never taken for a one-byte character.
    if (s.compare(i, oldText.size(), oldText) == 0 && EndsOnBoundary(s, i, i + oldText.size())) {
      result.append(newText);
      i += oldText.size();
      continue;
    }
    // Copying a whole character keeps i on a boundary, which the next EndsOnBoundary call takes
    // for granted.
    const int len = Utf8SeqLength(s, i);
    result.append(s.substr(i, len));
    i += len;
  }
  return result;
}

std::string ReplaceIgnoringCase(std::string_view s, std::string_view oldText, std::string_view newText) {
  // Upper-casing may change byte lengths (U+00DF becomes "SS"), so matches are
  // found in the upper-cased text and mapped back to whole characters of s.
  const std::string upperOld = Utf8ToUpper(oldText);
  std::string upper;
  std::vector<std::size_t> sourceOffset;  // per character of s, plus the end
  // Where each character's upper-cased form starts in upper. For "Straße" the entries are 0, 1, 2,
  // 3, 4, 6 and the end 7, since ß fills two places.
  std::vector<std::size_t> upperOffset;
  upper.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const int len = Utf8SeqLength(s, i);
    sourceOffset.push_back(i);
    upperOffset.push_back(upper.size());
    upper += Utf8ToUpper(s.substr(i, len));
    i += len;
  }
  // The end entries let the last character read index k + 1, and they stop the walk over m, as a
  // match cannot reach past upper.size().
  sourceOffset.push_back(s.size());
  upperOffset.push_back(upper.size());

  const std::size_t chars = sourceOffset.size() - 1;
  std::string result;
  result.reserve(s.size());
  std::size_t k = 0;
  while (k < chars) {
    const std::size_t from = upperOffset[k];
    if (upper.compare(from, upperOld.size(), upperOld) == 0) {
      const std::size_t to = from + upperOld.size();
      std::size_t m = k + 1;
      while (upperOffset[m] < to) ++m;
      // A match may not end inside the expansion of one character. Searching "s" at the ß of
      // "Straße" gives to = 5, but m stops at offset 6, so ß stays.
      if (upperOffset[m] == to) {
        result.append(newText);
        k = m;
        continue;
      }
    }
    // Unmatched characters come from s, not from upper, so they keep their case.
    result.append(s.substr(sourceOffset[k], sourceOffset[k + 1] - sourceOffset[k]));
    ++k;
  }
  return result;
}

// Expects digits without a sign. The sign is written first and not counted, so "-123" gets no
// separator after the minus.
std::string GroupDigits(std::string_view digits, bool negative, char sep) {
  std::string result;
  if (negative) result.push_back('-');
  const std::size_t lead = digits.size() % 3;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // For 1234567 lead is 1, so separators go before i = 1 and i = 4. When lead is 0, the i != 0
    // test prevents a separator at the front.
    if (i != 0 && (i + 3 - lead) % 3 == 0) result.push_back(sep);
    result.push_back(digits[i]);
  }
  return result;
}

std::string FixedDecimals(double value, int decimals) {
  // The largest double has 309 integer digits, so there is room for the sign, the point and the
  // two decimals that callers request at most.
  char buffer[400];
  // to_chars ignores the locale, which keeps the separator a '.', and writes no terminating null,
  // hence the length from r.ptr.
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, r.ptr);
}

}  // namespace

std::string TrimLeft(std::string_view s) {
  std::size_t b = 0;
  while (b < s.size() && IsTrimmed(s[b])) ++b;
  return std::string(s.substr(b));
}

std::string TrimRight(std::string_view s) {
  std::size_t e = s.size();
  while (e > 0 && IsTrimmed(s[e - 1])) --e;
  return std::string(s.substr(0, e));
}

// The second loop stops at b, so text made only of trimmed bytes ends with b == e and gives an
// empty string.
std::string Trim(std::string_view s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && IsTrimmed(s[b])) ++b;
  while (e > b && IsTrimmed(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

std::vector<std::string> SplitStr(std::string_view s, std::string_view sep) {
  std::vector<std::string> items;
  if (s.empty()) return items;
  // find with an empty sep would return start each time, and the loop below would never end.
  if (sep.empty()) {
    items.emplace_back(s);
    return items;
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t found = s.find(sep, start);
    if (found == std::string_view::npos) {
      // For "a||b|" the separators at 1, 2 and 4 yield "a", "" and "b"; start is then 5, the size,
      // so no last item is added.
      if (start < s.size()) items.emplace_back(s.substr(start));
      return items;
    }
    items.emplace_back(s.substr(start, found - start));
    start = found + sep.size();
  }
}

std::string UpperTrim(std::string_view s) {
  return Trim(AsciiToUpper(s));
}

std::int32_t FirstDigitPos(std::string_view s) {
  const std::size_t found = s.find_first_of("0123456789");
  // The upper limit keeps found + 1 within int32; a digit further on is reported as 0.
  if (found == std::string_view::npos || found >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    return 0;
  return static_cast<std::int32_t>(found + 1);
}

std::string GetFileExt(std::string_view fileName, bool removeDot) {
  // Path separators are searched along with the dot, so in "C:\dir.d\file" the last hit is the
  // backslash and the directory's dot does not count.
  const std::size_t found = fileName.find_last_of("\\/:.");
  if (found == std::string_view::npos || fileName[found] != '.' || found == 0) return {};
  const char before = fileName[found - 1];
  // The colon is left out here, so "C:.txt" has the extension "txt".
  if (before == '\\' || before == '/') return {};
  return std::string(fileName.substr(removeDot ? found + 1 : found));
}

std::string RemoveChars(std::string_view s, const std::vector<char>& chars, bool ignoreCase) {
  std::string result(s);
  // Each pass searches what the previous one left. RemoveAll returns a new string, so its view of
  // result stays valid until the assignment.
  for (char c : chars) result = RemoveAll(result, std::string_view(&c, 1), ignoreCase);
  return result;
}

std::string RemoveAll(std::string_view s, std::string_view sub, bool ignoreCase) {
  return ReplaceAll(s, sub, {}, ignoreCase);
}

std::string ReplaceAll(std::string_view s, std::string_view oldText, std::string_view newText, bool ignoreCase) {
  if (oldText.empty()) return std::string(s);
  return ignoreCase ? ReplaceIgnoringCase(s, oldText, newText) : ReplaceExact(s, oldText, newText);
}

std::string PadLeft(std::string_view s, std::int32_t len, char ch) {
  std::string result;
  // The sign is tested before the cast, since a negative len would turn into a huge unsigned
  // width.
  if (len > 0 && static_cast<std::size_t>(len) > s.size()) result.assign(static_cast<std::size_t>(len) - s.size(), ch);
  result.append(s);
  return result;
}

// The unit is chosen before rounding, so 1048575 is still KB and prints as "1024.00 KB". Negative
// sizes take the bytes branch, and GB is the largest unit.
std::string FormatFileSize(std::int64_t size, std::string_view bytesSuffix) {
  const double v = static_cast<double>(size);
  if (v < 1024) return PadLeft(FixedDecimals(v, 0), 2, ' ').append(bytesSuffix);
  if (v < 1048576) return FixedDecimals(v / 1024, 2) + " KB";
  if (v < 1073741824) return FixedDecimals(v / 1024 / 1024, 2) + " MB";
  return FixedDecimals(v / 1024 / 1024 / 1024, 2) + " GB";
}

std::string FormatThousandsUnsigned(std::uint64_t value, char sep) {
  return GroupDigits(std::to_string(value), false, sep);
}

std::string FormatThousands(std::int64_t value, char sep) {
  // The magnitude as unsigned, so that the lowest value has one too.
  const std::uint64_t magnitude =
      value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return GroupDigits(std::to_string(magnitude), value < 0, sep);
}

// Widening to int64 picks the other overload; without it the function would call itself.
std::string FormatThousands(std::int32_t value, char sep) { return FormatThousands(std::int64_t{value}, sep); }

std::string IntToText(std::int32_t value) { return std::to_string(value); }
