#include "report/date_time_format.h"

#include <array>
#include <cstdio>
#include <utility>

#include "support/strings.h"
#include "text/ascii.h"

namespace {

struct TokenTexts {
  std::string Year, Minute, Millisecond, Month, Day, Hour, Second;
};

TokenTexts TextsOf(TDateTime value) {
  const TDateTimeParts p = platform::DecodeDateTime(value);
  auto two = [](int v) { return PadLeft(IntToText(v), 2, '0'); };
  return {IntToText(p.Year), two(p.Minute), PadLeft(IntToText(p.Millisecond), 3, '0'),
          two(p.Month),      two(p.Day),    two(p.Hour),
          two(p.Second)};
}

// The definition: one replacement pass per token, in this order, each over
// the result of the one before, letter case ignored.
std::string ReplaceTokenByToken(const TokenTexts& t, std::string_view pattern) {
  const std::array<std::pair<std::string_view, const std::string*>, 7> tokens = {{
      {"$Y", &t.Year}, {"$MIN", &t.Minute}, {"$MS", &t.Millisecond}, {"$M", &t.Month},
      {"$D", &t.Day},  {"$H", &t.Hour},     {"$S", &t.Second},
  }};
  std::string out(pattern);
  for (const auto& [token, text] : tokens) out = ReplaceAll(out, token, *text, true);
  return out;
}

bool TokenAt(std::string_view s, std::size_t i, std::string_view token) {
  if (s.size() - i < token.size()) return false;
  for (std::size_t k = 0; k < token.size(); ++k)
    if (AsciiUpper(s[i + k]) != token[k]) return false;
  return true;
}

// The same result in one pass, for ASCII patterns. Tokens are "$" and letters
// only, so two occurrences can share no byte unless they start at the same
// "$", where the token-by-token order picks $MIN, then $MS, then $M; and the
// inserted digits can never form or break a token. (Outside ASCII a letter
// can upper-case to an ASCII one, so those patterns take the definition.)
std::string ReplaceInOnePass(const TokenTexts& t, std::string_view pattern) {
  std::string out;
  out.reserve(pattern.size() + 8);
  for (std::size_t i = 0; i < pattern.size();) {
    if (pattern[i] != '$' || i + 1 == pattern.size()) {
      out += pattern[i++];
      continue;
    }
    const std::pair<std::string_view, const std::string*> tokens[] = {
        {"$MIN", &t.Minute}, {"$MS", &t.Millisecond}, {"$M", &t.Month}, {"$Y", &t.Year},
        {"$D", &t.Day},      {"$H", &t.Hour},         {"$S", &t.Second},
    };
    bool replaced = false;
    for (const auto& [token, text] : tokens) {
      if (TokenAt(pattern, i, token)) {
        out += *text;
        i += token.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += pattern[i++];
  }
  return out;
}

bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

std::string DateTimeToStrEx(TDateTime value, std::string_view pattern) {
  const TokenTexts texts = TextsOf(value);
  return IsAscii(pattern) ? ReplaceInOnePass(texts, pattern) : ReplaceTokenByToken(texts, pattern);
}

std::string DateTimeToStrExTokenByToken(TDateTime value, std::string_view pattern) {
  return ReplaceTokenByToken(TextsOf(value), pattern);
}

std::string DateTimeToIso8601(TDateTime local, int utcOffsetMinutes) {
  const TDateTimeParts t = platform::DecodeDateTime(local);
  const int offset = utcOffsetMinutes < 0 ? -utcOffsetMinutes : utcOffsetMinutes;
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02d:%02d", t.Year, t.Month,
                t.Day, t.Hour, t.Minute, t.Second, t.Millisecond, utcOffsetMinutes < 0 ? '-' : '+',
                offset / 60, offset % 60);
  return text;
}
