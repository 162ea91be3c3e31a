#include "text/terminal_safe.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(TerminalSafeText, EscapesWhatCouldControlATerminal) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C:\\Tools\\a b.exe", "C:\\Tools\\a b.exe"},  // backslashes and blanks stay
      {"", ""},
      {"\x1b]0;owned\x07", "\\x1B]0;owned\\x07"},      // retitles the terminal
      {"\x1b[2J", "\\x1B[2J"},                        // clears it
      {"a\tb\rc\nd", "a\\x09b\\x0Dc\\x0Ad"},
      {std::string("nul\0x", 5), "nul\\x00x"},
      {"del\x7f", "del\\x7F"},
      {"\xc2\x9b" "31m", "\\xC2\\x9B31m"},            // C1 CSI
      {"\xc2\x80\xc2\x9f", "\\xC2\\x80\\xC2\\x9F"},     // both ends of the C1 range
      {"\xc2\xa0\xc3\xa9", "\xc2\xa0\xc3\xa9"},        // U+00A0 and U+00E9 are text
      {"\xe2\x82\xac \xf0\x9f\x98\x80", "\xe2\x82\xac \xf0\x9f\x98\x80"},
      {"bad\xff", "bad\\xFF"},
      {"\x80", "\\x80"},                              // stray continuation byte
      {"\xc3", "\\xC3"},                              // truncated at the end
      {"\xe2\x82" "x", "\\xE2\\x82x"},                // broken sequence: each byte
      {"\xc0\xaf", "\\xC0\\xAF"},                     // overlong form
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},             // surrogate
      {"\\x1B", "\\x1B"},                            // an escape's text stays as it is
  };
  for (const auto& [in, out] : cases)
    EXPECT_EQ(TerminalSafeText(in), out) << testing::PrintToString(in);
}

TEST(TerminalSafeText, LeavesNoControlByteAndNoMalformedUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string safe = TerminalSafeText(all + "\xc2\x85" + all);
  for (const char c : safe) {
    const auto b = static_cast<unsigned char>(c);
    EXPECT_FALSE(b < 0x20 || b == 0x7F) << static_cast<int>(b);
  }
  EXPECT_EQ(safe.find("\xc2\x85"), std::string::npos);
}

}  // namespace
