/*
 * Walks the text once and either copies a character or writes its bytes as escapes.
 * Utf8WellFormedLength decides where a character ends; a byte it rejects is escaped alone and the
 * walk resumes at the very next byte, so valid text after a broken sequence survives.
 */
#include "text/terminal_safe.h"

#include "text/utf8.h"

namespace {

void AppendEscape(std::string& out, unsigned char b) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += "\\x";
  out += kDigits[b >> 4];
  out += kDigits[b & 0xF];
}

// The second byte needs no lower bound: a well-formed one is at least 0x80.
bool IsC1Control(std::string_view text, std::size_t pos, std::size_t length) {
  return length == 2 && static_cast<unsigned char>(text[pos]) == 0xC2 &&
         static_cast<unsigned char>(text[pos + 1]) <= 0x9F;
}

}  // namespace

std::string TerminalSafeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b >= 0x20 && b < 0x7F) {
      out += text[i++];
      continue;
    }
    const std::size_t length = b < 0x80 ? 1 : Utf8WellFormedLength(text, i);
    if (b < 0x20 || b == 0x7F || length == 0) {
      AppendEscape(out, b);
      ++i;
    } else if (IsC1Control(text, i, length)) {
      AppendEscape(out, b);
      AppendEscape(out, static_cast<unsigned char>(text[i + 1]));
      i += 2;
    } else {
      out.append(text, i, length);
      i += length;
    }
  }
  return out;
}
