/*
 * Two notions of a character live side by side here. Utf8SeqLength is lenient: it looks only at
 * the lead byte and its continuations, and gives at least 1, so the loops that step by it always
 * advance. Utf8WellFormedLength is strict and gives 0 for what UTF-8 forbids. The case routines
 * cut the text with the lenient one, decode, search a sorted table and encode the result, copying
 * the original bytes whenever decoding or the search yields -1.
 */
#include "text/utf8.h"

#include <algorithm>
#include <span>

#include "text/unicode_case_table.h"

namespace {

// Continuation bytes a lead byte asks for; 0 for a one-byte character.
int TrailCount(unsigned char b) {
  // Covers ASCII and stray continuation bytes alike.
  if (b < 0xC0) return 0;
  if (b < 0xE0) return 1;
  if (b < 0xF0) return 2;
  if (b < 0xF8) return 3;
  return 0;
}

// The code point of the character of length len at p, or -1 when the
// sequence is an overlong form. Overlong forms keep their bytes unchanged
// through the case routines so malformed text is carried byte for byte.
std::int32_t DecodeShortest(const unsigned char* p, int len) {
  // least is the smallest code point that needs this length; a smaller result means an overlong
  // form. C0 AF decodes to 0x2F, below 0x80, and gives -1.
  std::uint32_t cp;
  std::uint32_t least;
  switch (len) {
    case 1: return p[0];
    case 2: cp = p[0] & 0x1Fu; least = 0x80; break;
    case 3: cp = p[0] & 0x0Fu; least = 0x800; break;
    default: cp = p[0] & 0x07u; least = 0x10000; break;
  }
  // Each step adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
  for (int i = 1; i < len; ++i) cp = (cp << 6) | (p[i] & 0x3Fu);
  return cp < least ? -1 : static_cast<std::int32_t>(cp);
}

// The mapping of cp in table, or -1 when it has none.
std::int32_t Lookup(std::span<const TCaseMapping> table, std::uint32_t cp) {
  // The binary search relies on the table being sorted by From.
  auto it = std::lower_bound(table.begin(), table.end(), cp,
                             [](const TCaseMapping& m, std::uint32_t v) { return m.From < v; });
  return (it != table.end() && it->From == cp) ? static_cast<std::int32_t>(it->To) : -1;
}

}  // namespace

// The first range that fits is taken, so the form is the shortest. U+20AC needs three bytes: 0xE0
// | 2, 0x80 | 2 and 0x80 | 0x2C give E2 82 AC. No terminator is written.
int Utf8Encode(std::uint32_t cp, char* out) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

void Utf8Append(std::string& out, std::uint32_t cp) {
  char buffer[4];
  out.append(buffer, static_cast<std::size_t>(Utf8Encode(cp, buffer)));
}

std::size_t Utf8WellFormedLength(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  // C0 and C1 are left out because they could only start overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  // Must come before the reads below, which would otherwise run past the end of a truncated
  // sequence.
  if (text.size() - pos < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  // Starts at 2 because the second byte was already held to its narrower range.
  for (std::size_t i = 2; i < length; ++i)
    if (!Utf8IsContinuation(byte(i))) return 0;
  return length;
}

bool Utf8IsWellFormed(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8WellFormedLength(text, i);
    // Also keeps the loop from standing still on a length of 0.
    if (length == 0) return false;
    i += length;
  }
  return true;
}

int Utf8SeqLength(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  const int trail = TrailCount(b[0]);
  // Stops at the first byte that is not a continuation, so a terminator ends the scan.
  for (int i = 1; i <= trail; ++i)
    if (!Utf8IsContinuation(b[i])) return 1;
  return trail + 1;
}

int Utf8SeqLength(std::string_view text, std::size_t pos) {
  const auto* b = reinterpret_cast<const unsigned char*>(text.data()) + pos;
  const int trail = TrailCount(b[0]);
  // The remaining size includes the lead byte, so the trail must be strictly smaller. For C3 as
  // the last byte, trail is 1 and one byte remains: the answer is 1 and nothing beyond is read.
  if (static_cast<std::size_t>(trail) >= text.size() - pos) return 1;
  for (int i = 1; i <= trail; ++i)
    if (!Utf8IsContinuation(b[i])) return 1;
  return trail + 1;
}

std::size_t Utf8CodePointCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); i += Utf8SeqLength(text, i)) ++count;
  return count;
}

std::string Utf8CharAt(std::string_view text, std::size_t index) {
  if (index == 0) return {};
  std::size_t i = 0;
  // k is the 1-based number of the character that starts at byte i; both move on together.
  for (std::size_t k = 1; i < text.size(); ++k) {
    const int len = Utf8SeqLength(text, i);
    if (k == index) return std::string(text.substr(i, len));
    i += len;
  }
  return {};
}

int Utf8LowerChar(const char* p, int len, char* out) {
  if (len == 1) {
    out[0] = AsciiLower(p[0]);
    return 1;
  }
  const std::int32_t cp = DecodeShortest(reinterpret_cast<const unsigned char*>(p), len);
  // The table holds only code points of the covered ranges.
  const std::int32_t lower = cp < 0 ? -1 : Lookup(UnicodeLowerCaseMappings(), cp);
  // Reached for overlong forms and for characters without a mapping; copying the input instead of
  // encoding again keeps malformed bytes intact.
  if (lower < 0) {
    std::copy(p, p + len, out);
    return len;
  }
  return Utf8Encode(static_cast<std::uint32_t>(lower), out);
}

std::string Utf8ToLower(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  char buffer[4];
  for (std::size_t i = 0; i < text.size();) {
    const int len = Utf8SeqLength(text, i);
    // The written length can differ from len: U+0130 shrinks from two bytes to one, U+023A grows
    // from two to three.
    result.append(buffer, Utf8LowerChar(text.data() + i, len, buffer));
    i += len;
  }
  return result;
}

std::string Utf8ToUpper(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  // Most names are plain ASCII: one pass without decoding.
  std::size_t ascii = 0;
  while (ascii < text.size() && static_cast<unsigned char>(text[ascii]) < 0x80) ++ascii;
  for (std::size_t i = 0; i < ascii; ++i) {
    result.push_back(AsciiUpper(text[i]));
  }
  // From here on, i counts from the first non-ASCII byte, not from the start of the original text.
  text.remove_prefix(ascii);
  char buffer[4];
  for (std::size_t i = 0; i < text.size();) {
    const int len = Utf8SeqLength(text, i);
    const char* p = text.data() + i;
    i += len;
    if (len == 1) {
      result.push_back(AsciiUpper(p[0]));
      continue;
    }
    if (len == 2) {
      const std::int32_t cp = DecodeShortest(reinterpret_cast<const unsigned char*>(p), 2);
      // Handled apart because a table entry holds a single code point and cannot give two letters.
      if (cp == 0xDF) {
        result.append("SS");
        continue;
      }
      // The lower bound also turns away the -1 of an overlong form, which then falls through to
      // the plain copy.
      if (cp > 0xDF && cp <= 0x45F) {
        const std::int32_t upper = Lookup(UnicodeUpperCaseMappings(), cp);
        if (upper >= 0) {
          result.append(buffer, Utf8Encode(static_cast<std::uint32_t>(upper), buffer));
          continue;
        }
      }
    }
    result.append(p, len);
  }
  return result;
}
