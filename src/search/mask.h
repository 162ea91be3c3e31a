#pragma once
// File-name wildcard masks: '*' any text, '?' one character, "[a-c]" / "[!a-c]"
// a set of one-byte characters; everything else is a literal character.
// A mask is parsed once by TMask's constructor and can then be matched
// against any number of names without further allocation for most names.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/exception.h"

enum TMaskCharKind : std::int32_t { mkLiteral = 0, mkCharSet = 1, mkAnyChar = 2, mkAnyText = 3 };

// A 256-bit set indexed by byte value.
struct TMaskCharSet {
  std::uint64_t Bits[4] = {0, 0, 0, 0};
  void Add(unsigned char b) { Bits[b >> 6] |= std::uint64_t{1} << (b & 63); }
  bool Contains(unsigned char b) const { return (Bits[b >> 6] >> (b & 63)) & 1; }
  bool Empty() const { return (Bits[0] | Bits[1] | Bits[2] | Bits[3]) == 0; }
};

// One parsed element of a mask.
struct TMaskChar {
  TMaskCharKind Kind = mkLiteral;
  std::uint8_t LiteralLength = 0;  // mkLiteral: bytes used in Literal
  char Literal[7] = {};            // mkLiteral: the bytes of one character
  bool Negated = false;            // mkCharSet
  std::unique_ptr<TMaskCharSet> Members;  // mkCharSet: never empty

  std::string_view LiteralText() const { return {Literal, LiteralLength}; }
};

inline constexpr std::int32_t kMaskNoUpperBound = 2147483647;

// The parsed mask.
struct TMaskString {
  std::int32_t MinChars = 0;  // elements that are not mkAnyText
  std::int32_t MaxChars = 0;  // MinChars, or kMaskNoUpperBound with a '*'
  std::vector<TMaskChar> Elements;
};

class TMask {
 public:
  // Parses maskText; raises EConvertError with the message
  // The char set in mask "<maskText>" is not valid!
  // for an unclosed, empty or malformed character set.
  TMask(std::string_view maskText, bool caseSensitive);
  virtual ~TMask();
  TMask(const TMask&) = delete;
  TMask& operator=(const TMask&) = delete;
  TMask(TMask&&) noexcept = default;
  TMask& operator=(TMask&&) noexcept = default;

  // Whether the whole name matches the whole mask. Without case sensitivity
  // the name is folded with Utf8ToLower as it is compared.
  bool Matches(std::string_view fileName) const;

  const TMaskString& Mask() const { return mask_; }
  bool CaseSensitive() const { return caseSensitive_; }
  const std::string& MaskText() const { return maskText_; }

 private:
  TMaskString mask_;
  bool caseSensitive_;
  std::string maskText_;
  std::int64_t lastAnyText_ = -1;  // index of the last mkAnyText element, -1 without one
};

// Parses maskText anew and matches fileName against it (an invalid mask raises
// on every call). To match many names, build one TMask and call Matches.
bool NameMatchesMask(std::string_view fileName, std::string_view maskText, bool caseSensitive);

// Whether maskText is a plain name: no '*', '?' or '[', so that it matches
// only the name it spells (with or without regard to letter case).
bool IsPlainName(std::string_view maskText);
