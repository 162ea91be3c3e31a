/*
 * Spells bytes as hexadecimal text by table lookup, so 0x3F gives "3f", and raises the letters in
 * a separate pass that leaves digits alone.
 */
#include "hash/hex_text.h"

std::string DigestToHex(const std::uint8_t* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0xF];
  }
  return text;
}

std::string HexToUpper(std::string hex) {
  for (char& c : hex)
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  return hex;
}
