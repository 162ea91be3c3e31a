#pragma once
// ASCII letter case: only 'A'-'Z' and 'a'-'z' change, every other byte
// (UTF-8 sequences included) is kept. For keywords, option values, file
// extensions and resource keys, where the general Unicode routines of utf8.h
// would be wrong or needlessly slow. Safe on any thread.
#include <string>
#include <string_view>

// 'A'-'Z' become 'a'-'z'; every other byte is returned unchanged.
inline char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// 'a'-'z' become 'A'-'Z'; every other byte is returned unchanged.
inline char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// text with every 'a'-'z' raised.
inline std::string AsciiToUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = AsciiUpper(c);
  return upper;
}

// Whether a and b are equal once ASCII letter case is set aside.
inline bool AsciiEqualIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}
