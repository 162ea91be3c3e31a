/*
 * Exercises the encoder, the strict and the lenient length routines, character access and both
 * case conversions, mostly through tables of input and expected output. Sample characters are
 * built with Utf8Append, so the case tests rest on the encoder, which is checked first against
 * literal bytes. Malformed input appears throughout, because the strict routine must reject it
 * while the others must carry it along unchanged. The last test guards the table order that the
 * case lookups depend on.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "text/unicode_case_table.h"

namespace {

// Gives the UTF-8 bytes of one code point, so that tables can name characters by number.
std::string Enc(char32_t cp) {
  std::string s;
  Utf8Append(s, static_cast<std::uint32_t>(cp));
  return s;
}

TEST(Utf8Encode, WritesTheShortestFormOfEachLength) {
  // The rows sit on both sides of each change of length: 0x7F and 0x80, 0x7FF and 0x800, and
  // 0x10000 as the first code point of four bytes.
  const std::vector<std::pair<std::uint32_t, std::string>> cases = {
      {0x41, "A"},         {0x7F, "\x7F"},           {0x80, "\xC2\x80"},
      {0xE9, "\xC3\xA9"},  {0x7FF, "\xDF\xBF"},       {0x800, "\xE0\xA0\x80"},
      {0x20AC, "\xE2\x82\xAC"}, {0xFFFD, "\xEF\xBF\xBD"}, {0x10000, "\xF0\x90\x80\x80"},
      {0x1F600, "\xF0\x9F\x98\x80"}, {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& [cp, bytes] : cases) {
    char out[4];
    // The buffer has no terminator, so the returned length has to bound the string. Both arguments
    // are evaluated before the string is built, hence out is filled by the time it is read.
    EXPECT_EQ(std::string(out, static_cast<std::size_t>(Utf8Encode(cp, out))), bytes) << std::hex << cp;
    // The leading "x" shows that existing content is kept.
    std::string appended = "x";
    Utf8Append(appended, cp);
    EXPECT_EQ(appended, "x" + bytes);
  }
}

TEST(Utf8WellFormedLength, AcceptsOnlyShortestFormsOfScalarValues) {
  const std::vector<std::pair<std::string, std::size_t>> cases = {
      {"A", 1},
      {std::string(1, '\0'), 1},
      {"\xC3\xA9", 2},
      {"\xE2\x82\xAC", 3},
      {"\xF0\x9F\x98\x80", 4},
      {"\xF4\x8F\xBF\xBF", 4},   // U+10FFFF, the last code point
      {"\x80", 0},                 // stray continuation byte
      {"\xC0\xAF", 0},             // overlong '/'
      {"\xC1\xBF", 0},
      {"\xE0\x9F\xBF", 0},         // overlong three-byte form
      {"\xED\xA0\x80", 0},         // surrogate U+D800
      {"\xF0\x8F\xBF\xBF", 0},     // overlong four-byte form
      {"\xF4\x90\x80\x80", 0},     // above U+10FFFF
      {"\xF5\x80\x80\x80", 0},
      {"\xFF", 0},
      {"\xC3", 0},                 // truncated at the end
      {"\xE2\x82", 0},
      {"\xE2\x82" "A", 0},          // broken by an ASCII byte
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(Utf8WellFormedLength(text, 0), expected) << testing::PrintToString(text);
    // Each row holds at most one whole character, so the text is well-formed exactly when the
    // length found covers all of it; a length of 0 never equals the size, as no row is empty.
    EXPECT_EQ(Utf8IsWellFormed(text), expected == text.size()) << testing::PrintToString(text);
  }
  // Only the bytes from pos on count, and never past the end.
  const std::string text = "a\xC3\xA9\xE2\x82";
  // The bytes are a at 0, C3 A9 at 1 and E2 82 at 3. Position 3 starts a truncated sequence, and
  // position 4 is a continuation byte with no lead of its own.
  EXPECT_EQ(Utf8WellFormedLength(text, 1), 2u);
  EXPECT_EQ(Utf8WellFormedLength(text, 3), 0u);
  EXPECT_EQ(Utf8WellFormedLength(text, 4), 0u);
  EXPECT_TRUE(Utf8IsWellFormed(""));
  EXPECT_FALSE(Utf8IsWellFormed("ok\xC3\xA9\xFF"));
}

TEST(AsciiCase, ChangesOnlyAsciiLetters) {
  // Every byte value once, so that the index of a byte in the string is also its value.
  const std::string all = [] {
    std::string s;
    for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
    return s;
  }();
  const std::string upper = AsciiToUpper(all);
  ASSERT_EQ(upper.size(), all.size());
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const bool lower = b >= 'a' && b <= 'z', capital = b >= 'A' && b <= 'Z';
    // The two cases of an ASCII letter lie 32 apart.
    EXPECT_EQ(AsciiUpper(c), lower ? static_cast<char>(b - 32) : c) << b;
    EXPECT_EQ(AsciiLower(c), capital ? static_cast<char>(b + 32) : c) << b;
    EXPECT_EQ(upper[static_cast<std::size_t>(b)], AsciiUpper(c)) << b;
  }
  EXPECT_TRUE(AsciiEqualIgnoreCase("StringFileInfo", "stringfileinfo"));
  EXPECT_TRUE(AsciiEqualIgnoreCase("", ""));
  EXPECT_FALSE(AsciiEqualIgnoreCase("abc", "abd"));
  EXPECT_FALSE(AsciiEqualIgnoreCase("abc", "ab"));
  // Letters outside ASCII keep their case: "\xC3\xA9" is not "\xC3\x89".
  EXPECT_FALSE(AsciiEqualIgnoreCase("\xC3\xA9", "\xC3\x89"));
  // These two are 0x40 and 0x60, the same distance apart as a letter's two cases; a comparison
  // that merely ignored that bit would take them as equal.
  EXPECT_FALSE(AsciiEqualIgnoreCase("@", "`"));
}

TEST(Utf8SeqLength, FollowsTheLeadByteAndItsContinuations) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"A", 1},
      {"\x80", 1},                  // stray continuation byte
      {"\xC3\xA9", 2},              // é
      {"\xC3" "A", 1},              // lead byte without continuation
      {"\xE2\x82\xAC", 3},          // €
      {"\xE2\x82" "A", 1},
      {"\xF0\x9F\x98\x80", 4},      // emoji
      {"\xF0\x9F\x98" "A", 1},
      {"\xF8\x80\x80\x80", 1},
      {"\xFF\x80", 1},
      {"\xC0\xAF", 2},              // overlong forms still count as one character
      {"\xED\xA0\x80", 3},          // so do surrogates
  };
  for (const auto& [text, expected] : cases) {
    // Both overloads must agree: this one is stopped by the terminator of c_str, the next by the
    // size of the text.
    EXPECT_EQ(Utf8SeqLength(text.c_str()), expected) << testing::PrintToString(text);
    EXPECT_EQ(Utf8SeqLength(text, 0), expected) << testing::PrintToString(text);
  }
}

TEST(Utf8SeqLength, NeverReadsPastTheEnd) {
  // A truncated sequence at the very end is one byte, with or without a terminator.
  const std::string euro = "\xE2\x82\xAC";
  // The byte just behind this view is AC, a valid continuation. A routine that read past the view
  // would find the whole character and answer 3.
  EXPECT_EQ(Utf8SeqLength(std::string_view(euro).substr(0, 2), 0), 1);
  EXPECT_EQ(Utf8SeqLength(std::string_view(euro).substr(0, 1), 0), 1);
  // Here the terminator does the stopping: F0 asks for three more bytes, but the NUL after 9F is
  // not a continuation.
  EXPECT_EQ(Utf8SeqLength(std::string("\xF0\x9F").c_str()), 1);
  EXPECT_EQ(Utf8SeqLength(std::string("x\xC3"), 1), 1);
}

TEST(Utf8CodePointCount, CountsCharactersNotBytes) {
  EXPECT_EQ(Utf8CodePointCount(""), 0u);
  EXPECT_EQ(Utf8CodePointCount("abc"), 3u);
  EXPECT_EQ(Utf8CodePointCount("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), 4u);
  // C3 is not followed by a continuation, FF cannot lead and 80 is stray, so with the x there are
  // four characters.
  EXPECT_EQ(Utf8CodePointCount("\xC3" "x\xFF\x80"), 4u);  // every malformed byte is one
}

TEST(Utf8CharAt, ReturnsTheBytesOfTheIndexedCharacter) {
  // Eleven bytes that form five characters of lengths 1, 2, 3, 4 and 1; the last is a malformed
  // byte, which is still counted and returned.
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xFF";
  EXPECT_EQ(Utf8CharAt(text, 1), "a");
  EXPECT_EQ(Utf8CharAt(text, 2), "\xC3\xA9");
  EXPECT_EQ(Utf8CharAt(text, 3), "\xE2\x82\xAC");
  EXPECT_EQ(Utf8CharAt(text, 4), "\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf8CharAt(text, 5), "\xFF");
  EXPECT_EQ(Utf8CharAt(text, 6), "");
  EXPECT_EQ(Utf8CharAt(text, 0), "");
}

TEST(AsciiLower, FoldsOnlyAsciiCapitals) {
  EXPECT_EQ(AsciiLower('A'), 'a');
  EXPECT_EQ(AsciiLower('Z'), 'z');
  EXPECT_EQ(AsciiLower('a'), 'a');
  EXPECT_EQ(AsciiLower('@'), '@');
  EXPECT_EQ(AsciiLower('['), '[');
  // A byte above 0x7F is negative where char is signed, and must still fall outside the range of
  // capitals.
  EXPECT_EQ(AsciiLower('\xC3'), '\xC3');
}

TEST(Utf8ToLower, MapsTheCoveredBlocks) {
  // Besides block edges, the rows include characters within a block that have nothing to map, such
  // as U+00D7 and U+1E96, and mappings that leave their block, such as U+212A to the ASCII k.
  const std::vector<std::pair<char32_t, char32_t>> cases = {
      {U'A', U'a'},       {U'Z', U'z'},       {0x00C0, 0x00E0},  {0x00DE, 0x00FE},
      {0x00D7, 0x00D7},   {0x00DF, 0x00DF},   {0x0130, U'i'},    {0x0178, 0x00FF},
      {0x023A, 0x2C65},   {0x0386, 0x03AC},   {0x03A3, 0x03C3},  {0x03FD, 0x037B},
      {0x0416, 0x0436},   {0x0400, 0x0450},   {0x0460, 0x0461},  {0x052E, 0x052F},
      {0x0531, 0x0561},   {0x0556, 0x0586},   {0x10A0, 0x2D00},  {0x10C5, 0x2D25},
      {0x1E00, 0x1E01},   {0x1E96, 0x1E96},   {0x1E9E, 0x00DF},  {0x1EFE, 0x1EFF},
      {0x1F08, 0x1F00},   {0x1FBB, 0x1F71},   {0x2126, 0x03C9},  {0x212A, U'k'},
      {0x212B, 0x00E5},   {0x2160, 0x2170},   {0x216F, 0x217F},  {0x2183, 0x2184},
      {0x24B6, 0x24D0},   {0x24CF, 0x24E9},   {0x2C00, 0x2C30},  {0x2C2E, 0x2C5E},
      {0x2C62, 0x026B},   {0x2C7E, 0x023F},   {0x2C80, 0x2C81},  {0x2CE2, 0x2CE3},
      {0xFF21, 0xFF41},   {0xFF3A, 0xFF5A},   {U'a', U'a'},      {0x00E9, 0x00E9},
  };
  for (const auto& [from, to] : cases)
    EXPECT_EQ(Utf8ToLower(Enc(from)), Enc(to)) << std::hex << "U+" << static_cast<unsigned>(from);
}

TEST(Utf8ToLower, LeavesEverythingOutsideTheCoveredBlocks) {
  // These have lower-case forms in Unicode but lie outside the covered blocks.
  for (char32_t cp : {0x0370, 0x0376, 0x037F, 0x1FC8, 0x1FF8, 0x2132, 0x2C2F, 0xA640, 0x10400, 0x1E900})
    EXPECT_EQ(Utf8ToLower(Enc(cp)), Enc(cp)) << std::hex << "U+" << static_cast<unsigned>(cp);

  // No mapping from outside the blocks, and no character ever splits or merges.
  const std::vector<std::pair<char32_t, char32_t>> blocks = {
      {0x41, 0x5A},     {0xC0, 0x24F},    {0x386, 0x3FF},   {0x400, 0x52F},   {0x531, 0x556},
      {0x10A0, 0x10C5}, {0x1E00, 0x1EFF}, {0x1F00, 0x1FBF}, {0x2126, 0x2126}, {0x212A, 0x212B},
      {0x2160, 0x216F}, {0x2183, 0x2183}, {0x24B6, 0x24CF}, {0x2C00, 0x2C2E}, {0x2C60, 0x2C7F},
      {0x2C80, 0x2CE3}, {0xFF21, 0xFF3A}};
  auto covered = [&](char32_t cp) {
    for (const auto& [lo, hi] : blocks)
      if (cp >= lo && cp <= hi) return true;
    return false;
  };
  // Runs over the code points from 1 to U+2FFFF. Inside the blocks only the character count is
  // checked; outside them the text must also come back unchanged.
  for (char32_t cp = 1; cp < 0x30000; ++cp) {
    // Surrogates are not characters of well-formed UTF-8, so they are skipped.
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const std::string lower = Utf8ToLower(Enc(cp));
    ASSERT_EQ(Utf8CodePointCount(lower), 1u) << std::hex << static_cast<unsigned>(cp);
    if (!covered(cp)) {
      ASSERT_EQ(lower, Enc(cp)) << std::hex << static_cast<unsigned>(cp);
    }
  }
}

TEST(Utf8ToLower, ChangesByteLengthButNotCharacterCount) {
  // The byte lengths go from 2, 3, 3, 2 and 1 to 1, 2, 2, 3 and 1: eleven bytes become nine while
  // the count stays at five.
  const std::string text = Enc(0x0130) + Enc(0x2126) + Enc(0x1E9E) + Enc(0x023A) + "X";
  const std::string lower = Utf8ToLower(text);
  std::string expected = "i";
  expected += Enc(0x03C9) + Enc(0x00DF) + Enc(0x2C65) + "x";
  EXPECT_EQ(lower, expected);
  EXPECT_EQ(Utf8CodePointCount(lower), Utf8CodePointCount(text));
}

TEST(Utf8ToUpper, MapsAsciiAndTheTwoByteLetters) {
  // The rows cover the special case of two letters for one, results that shrink to ASCII or grow
  // to three bytes, and neighbours just outside the covered range, which must stay as they are.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"abz", "ABZ"},
      {"Straße", "STRASSE"},
      {Enc(0x00E9), Enc(0x00C9)},
      {Enc(0x00FF), Enc(0x0178)},
      {Enc(0x0131), "I"},
      {Enc(0x017F), "S"},
      {Enc(0x01C5), Enc(0x01C4)},
      {Enc(0x023F), Enc(0x2C7E)},  // grows to three bytes
      {Enc(0x0250), Enc(0x2C6F)},
      {Enc(0x03C2), Enc(0x03A3)},
      {Enc(0x0430), Enc(0x0410)},
      {Enc(0x045F), Enc(0x040F)},
      {Enc(0x00B5), Enc(0x00B5)},  // below the covered range
      {Enc(0x0461), Enc(0x0461)},  // above it
      {Enc(0x0561), Enc(0x0561)},  // lowered by Utf8ToLower, never raised
      {Enc(0x1E01), Enc(0x1E01)},  // three-byte characters stay
      {Enc(0xFF41), Enc(0xFF41)},
      {Enc(0x00C9), Enc(0x00C9)},
  };
  for (const auto& [from, to] : cases) EXPECT_EQ(Utf8ToUpper(from), to) << testing::PrintToString(from);
}

TEST(Utf8CaseConversion, CarriesMalformedBytesUnchanged) {
  // C1 81 and E0 83 80 are overlong forms that would decode to 0x41 and 0xC0, both capitals with a
  // lower case. They would change if the decoder did not refuse them. C0 E1 is no sequence at all,
  // since E1 is not a continuation.
  const std::vector<std::string> malformed = {
      "\xFF", "\x80", "\xC3", "\xE2\x82", "\xF0\x9F\x98", "\xC1\x81", "\xC0\xE1", "\xE0\x83\x80",
      std::string("\x00", 1),
  };
  for (const std::string& bytes : malformed) {
    EXPECT_EQ(Utf8ToLower(bytes), bytes) << testing::PrintToString(bytes);
    EXPECT_EQ(Utf8ToUpper(bytes), bytes) << testing::PrintToString(bytes);
  }
  // The first C3 must not swallow the B behind it: the B is still folded, and the complete
  // sequence C3 89 at the end is mapped as usual.
  EXPECT_EQ(Utf8ToLower("A\xC3" "B\xFF\xC3\x89"), "a\xC3" "b\xFF\xC3\xA9");
  EXPECT_EQ(Utf8ToUpper("a\xC3" "b\xFF\xC3\xA9"), "A\xC3" "B\xFF\xC3\x89");
}

TEST(UnicodeCaseTable, NamesItsVersionAndIsSorted) {
  EXPECT_STRNE(kUnicodeCaseTableVersion, "");
  for (auto table : {UnicodeLowerCaseMappings(), UnicodeUpperCaseMappings()}) {
    ASSERT_FALSE(table.empty());
    // Strictly increasing, so duplicates fail too: the binary search needs the order, and one
    // entry for each code point leaves no doubt which mapping applies.
    for (std::size_t i = 1; i < table.size(); ++i) ASSERT_LT(table[i - 1].From, table[i].From);
  }
}

}  // namespace
