#pragma once
// The built-in table of code pages, ascending by number (generated).
#include <cstddef>
#include <cstdint>

struct TCodePageRow {
  std::uint16_t CodePage;
  const char* Identifier;
  const char* DisplayName;
};

inline constexpr std::size_t CodePageRowCount = 152;
extern const TCodePageRow CodePageRows[CodePageRowCount];
