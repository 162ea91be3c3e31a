/*
 * Checks the string helpers through their public functions, mostly with tables of input and
 * expected output that run in a loop. The cases sit on the edges: empty input, separators at
 * either end, unit thresholds and the limits of the integer types. Non-ASCII text is written as
 * explicit UTF-8 bytes, so the byte-level rules show in the literals. The tests share no state and
 * can run in any order.
 */
#include "support/strings.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

TEST(Trim, RemovesControlCharactersAndSpacesAtBothEnds) {
  // The space between x and y stays, as only the ends are trimmed; \x01 and \x1F show that control
  // codes go as well.
  EXPECT_EQ(Trim(" \t\r\n x y \x01\x1F "), "x y");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Trim(""), "");
  // C2 A0 is a no-break space, whose bytes both lie above 32.
  EXPECT_EQ(Trim("\xC2\xA0x\xC2\xA0"), "\xC2\xA0x\xC2\xA0");  // only codes up to 32
  EXPECT_EQ(TrimLeft("  a  "), "a  ");
  EXPECT_EQ(TrimRight("  a  "), "  a");
}

// Only one trailing empty item is dropped: "a<>b<><>" still ends with an empty item, the one
// between its last two separators. A lone "|" gives one empty item, while empty input gives none.
TEST(SplitStr, KeepsInnerEmptyItemsAndDropsATrailingOne) {
  const std::vector<std::pair<std::pair<std::string, std::string>, Strings>> cases = {
      {{"a||b|", "|"}, {"a", "", "b"}},
      {{"", "|"}, {}},
      {{"abc", ";"}, {"abc"}},
      {{"abc", ""}, {"abc"}},
      {{"|a", "|"}, {"", "a"}},
      {{"|", "|"}, {""}},
      {{"one\r\n\r\ntwo\r\n", "\r\n"}, {"one", "", "two"}},
      {{"\r\nline", "\r\n"}, {"", "line"}},
      {{"a<>b<><>", "<>"}, {"a", "b", ""}},
  };
  // PrintToString escapes control characters, so a failing case with line breaks stays readable.
  for (const auto& [input, expected] : cases)
    EXPECT_EQ(SplitStr(input.first, input.second), expected) << testing::PrintToString(input.first);
}

TEST(UpperTrim, RaisesAsciiLettersOnlyAndTrims) {
  EXPECT_EQ(UpperTrim(" warn "), "WARN");
  EXPECT_EQ(UpperTrim("\tLight_Red\n"), "LIGHT_RED");
  // The é bytes stay as they are, unlike in the replacements that ignore case, where é is raised
  // to É.
  EXPECT_EQ(UpperTrim("\xC3\xA9t\xC3\xA9"), "\xC3\xA9T\xC3\xA9");
}

// Being 1-based leaves 0 free to mean that no digit was found.
TEST(FirstDigitPos, IsOneBased) {
  EXPECT_EQ(FirstDigitPos("last10"), 5);
  EXPECT_EQ(FirstDigitPos("none"), 0);
  EXPECT_EQ(FirstDigitPos("7"), 1);
  EXPECT_EQ(FirstDigitPos(""), 0);
}

// Covers dots that start no extension: one in a directory name, one that begins the name, and one
// followed by a colon.
TEST(GetFileExt, TakesTheTextFromTheLastDotOfTheName) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C:\\dir\\file.tar.gz", "gz"},
      {"C:\\dir.d\\file", ""},
      {"C:\\dir\\.profile", ""},
      {"/home/u/.bashrc", ""},
      {".hidden", ""},
      {"file.", ""},
      {"file.EXE", "EXE"},
      {"/usr/lib/libc.so", "so"},
      {"C:file.txt", "txt"},
      {"C:.txt", "txt"},
      {"a.b:c", ""},
      {"", ""},
      {"noext", ""},
  };
  for (const auto& [name, ext] : cases) EXPECT_EQ(GetFileExt(name, true), ext) << name;
  EXPECT_EQ(GetFileExt("C:\\dir\\file.tar.gz", false), ".gz");
  // With the dot kept, a name ending in a dot yields "." and so differs from a name without an
  // extension; with removeDot both are empty.
  EXPECT_EQ(GetFileExt("file.", false), ".");
}

TEST(Replacement, FindsOccurrencesLeftToRightWithoutRescanning) {
  EXPECT_EQ(ReplaceAll("aaaa", "aa", "b"), "bb");
  // The first match takes bytes 0 and 1, which leaves a single "a" that cannot match.
  EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
  EXPECT_EQ(ReplaceAll("abab", "ab", "abab"), "abababab");  // new text is not searched again
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
  EXPECT_EQ(ReplaceAll("", "a", "x"), "");
  EXPECT_EQ(ReplaceAll("Abc abc", "abc", "x"), "Abc x");
  EXPECT_EQ(RemoveAll("LIGHT RED BG", " BG"), "LIGHT RED");
  // Comparison is exact unless ignoreCase is passed, so the lower-case text is untouched.
  EXPECT_EQ(RemoveAll("light red bg", " BG"), "light red bg");
  EXPECT_EQ(RemoveChars("light_red-fg x", {'_', ' ', '-'}), "lightredfgx");
  EXPECT_EQ(RemoveChars("abc", {}), "abc");
}

TEST(Replacement, IgnoringCaseComparesUpperCasedText) {
  EXPECT_EQ(ReplaceAll("Abc aBC", "abc", "x", true), "x x");
  EXPECT_EQ(RemoveAll("light red bg", " BG", true), "light red");
  // One listed letter removes both of its cases, because text and searched byte are both
  // upper-cased.
  EXPECT_EQ(RemoveChars("a_A_b", {'a'}, true), "__b");
  EXPECT_EQ(ReplaceAll("\xC3\xA9t\xC3\xA9", "\xC3\x89", "e", true), "ete");  // é matches É
  // Upper-casing changes byte lengths: "ß" is "SS" and must match as a whole character.
  EXPECT_EQ(ReplaceAll("Stra\xC3\x9F" "e", "SS", "ss", true), "Strasse");
  // The S at the start matches, but "S" is only half of the raised ß, so that character is kept.
  // The literal is split because e is a hex digit and would be read as part of the escape.
  EXPECT_EQ(ReplaceAll("Stra\xC3\x9F" "e", "s", "_", true), "_tra\xC3\x9F" "e");
  EXPECT_EQ(ReplaceAll("x\xC8\xBFy", "\xC8\xBF", "-", true), "x-y");  // U+023F grows when raised
  // Here the searched text grows: ß is raised to "SS" and matches two characters of the source.
  EXPECT_EQ(ReplaceAll("MASSE", "\xC3\x9F", "~", true), "MA~E");
}

TEST(Replacement, MatchesWholeCharactersOnly) {
  // A lone byte 0xAE becomes the UTF-8 form of U+00AE; an encoded U+00AE or
  // U+00EE, whose last byte is also 0xAE, stays as it is.
  const std::string registered = "\xC2\xAE";
  EXPECT_EQ(ReplaceAll("Acme\xAE Tools", "\xAE", registered), "Acme\xC2\xAE Tools");
  // The byte AE is the second half of a character here, so the search steps over it and the sign
  // is not encoded twice.
  EXPECT_EQ(ReplaceAll("Acme\xC2\xAE Tools", "\xAE", registered), "Acme\xC2\xAE Tools");
  EXPECT_EQ(ReplaceAll("\xC3\xAE", "\xAE", registered), "\xC3\xAE");
  EXPECT_EQ(ReplaceAll("\xA9 2024", "\xA9", "\xC2\xA9"), "\xC2\xA9 2024");
  // Malformed text is carried byte for byte.
  EXPECT_EQ(ReplaceAll("\xFF\xC3" "a\xE2\x82", "a", "b"), "\xFF\xC3" "b\xE2\x82");
  // C3 equals the first byte, but the match would end inside the two-byte é.
  EXPECT_EQ(ReplaceAll("\xC3\xA9", "\xC3", "x"), "\xC3\xA9");
}

TEST(PadLeft, PadsButNeverTruncates) {
  EXPECT_EQ(PadLeft("123", 5, '0'), "00123");
  EXPECT_EQ(PadLeft("123456", 5, '0'), "123456");
  EXPECT_EQ(PadLeft("", 3, ' '), "   ");
  // A negative width counts as no padding.
  EXPECT_EQ(PadLeft("ab", -4, ' '), "ab");
}

TEST(FormatFileSize, ChoosesTheUnitAndTwoDecimals) {
  // The sizes one below a threshold keep the smaller unit even though they round to 1024.00.
  const std::vector<std::pair<std::int64_t, std::string>> cases = {
      {0, " 0 bytes"},
      {5, " 5 bytes"},
      {10, "10 bytes"},
      {1023, "1023 bytes"},
      {1024, "1.00 KB"},
      {1536, "1.50 KB"},
      {1048575, "1024.00 KB"},
      {1048576, "1.00 MB"},
      {1073741823, "1024.00 MB"},
      {1073741824, "1.00 GB"},
      {5368709120, "5.00 GB"},
      {1099511627776, "1024.00 GB"},
      {-1, "-1 bytes"},
  };
  for (const auto& [size, text] : cases) EXPECT_EQ(FormatFileSize(size, " bytes"), text) << size;
  // The suffix is appended as given, with its own spaces, and plays no part from 1024 up, as the
  // next check shows.
  EXPECT_EQ(FormatFileSize(7, "  B"), " 7  B");
  EXPECT_EQ(FormatFileSize(1280, "  B"), "1.25 KB");
  EXPECT_EQ(FormatFileSize(1024 + 5, " bytes"), "1.00 KB");  // rounded, not truncated upward
  // 2043 / 1024 is about 1.995, which rounds up to 2.00.
  EXPECT_EQ(FormatFileSize(1024 + 1019, " bytes"), "2.00 KB");
}

// The lengths around multiples of three show that no separator lands at the front or behind the
// sign.
TEST(FormatThousands, GroupsDigitsFromTheRight) {
  const std::vector<std::pair<std::int64_t, std::string>> cases = {
      {0, "0"},
      {999, "999"},
      {1000, "1 000"},
      {123456, "123 456"},
      {1234567, "1 234 567"},
      {-12, "-12"},
      {-123, "-123"},  // the sign stays with the digits
      {-1234, "-1 234"},
      {-123456, "-123 456"},
      {std::numeric_limits<std::int64_t>::max(), "9 223 372 036 854 775 807"},
      {std::numeric_limits<std::int64_t>::min(), "-9 223 372 036 854 775 808"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatThousands(value, ' '), text) << value;
  // The lowest int32 is written as a subtraction because 2147483648 does not fit an int literal.
  EXPECT_EQ(FormatThousands(std::int32_t{-2147483647 - 1}, ' '), "-2 147 483 648");
  EXPECT_EQ(FormatThousands(std::int32_t{100000}, ' '), "100 000");
  // An unsigned type goes through the template to FormatThousandsUnsigned; as a signed 64-bit
  // number this value would be -1.
  EXPECT_EQ(FormatThousands(std::size_t{18446744073709551615u}, ' '), "18 446 744 073 709 551 615");
  EXPECT_EQ(FormatThousands(123456789, ','), "123,456,789");
}

// Both int32 limits are included, and no grouping or padding is expected.
TEST(IntToText, WritesPlainDecimal) {
  EXPECT_EQ(IntToText(0), "0");
  EXPECT_EQ(IntToText(7), "7");
  EXPECT_EQ(IntToText(-2024), "-2024");
  EXPECT_EQ(IntToText(2147483647), "2147483647");
  EXPECT_EQ(IntToText(-2147483647 - 1), "-2147483648");
}

}  // namespace
