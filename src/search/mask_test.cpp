/*
 * Checks the wildcard matcher from two sides: what a name match returns, and what the parser
 * leaves in Mask() for the match to use. A table of mask and name pairs carries most of the
 * behaviour, and each pair runs through both a built TMask and the one-shot NameMatchesMask, so
 * the two entry points must agree. The other tests cover the parsed elements and character counts,
 * sets that must raise or must parse, and inputs large enough to expose a slow or recursive match.
 * Each test builds its own masks, so none depends on another having run.
 */
#include "search/mask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One table row. Both strings reach the matcher as C strings, so a row cannot hold a zero byte
// inside its mask or name.
struct MatchCase {
  const char* mask;
  const char* name;
  bool caseSensitive;
  bool expected;
};

TEST(TMask, Matches) {
  // Literals are split, as in "a\xC3" "c", where the next letter would otherwise be read as
  // another hex digit of the escape. Rows can fail at different stages: "[a-c]*.d?l" needs at
  // least 5 characters, so "c.dl" with 4 is refused by the count, while "data.dll" is refused by
  // its first character.
  const std::vector<MatchCase> cases = {
      {"", "", false, true},
      {"", "a", false, false},
      {"*", "", false, true},
      {"*", "anything.at.all", true, true},
      {"**", "", false, true},
      {"*.*", "README", false, false},
      {"*.*", "a.b", false, true},
      {"*.*", ".", false, true},
      {"*.exe", "a.exe", false, true},
      {"*.exe", "A.EXE", false, true},
      {"*.exe", "A.EXE", true, false},
      {"*.exe", "a.exe", true, true},
      {"*.exe", "a.exe.bak", false, false},
      {"*.exe", ".exe", false, true},
      {"*.EXE", "setup.exe", false, true},  // the mask folds too
      {"cmd?.*", "cmd1.exe", false, true},
      {"cmd?.*", "cmd.exe", false, false},
      {"cmd?.*", "cmd12.exe", false, false},
      {"?", "\xC3\xA9", false, true},  // é is one character
      {"?", "ab", false, false},
      {"?", "\xFF", false, true},      // so is a malformed byte
      {"a?c", "a\xC3" "c", true, true},
      {"??", "\xF0\x9F\x98\x80" "x", true, true},
      {"[a-c]*.d?l", "core.dll", false, true},
      {"[a-c]*.d?l", "Base.DLL", false, true},
      {"[a-c]*.d?l", "data.dll", false, false},
      {"[a-c]*.d?l", "c.dl", false, false},
      {"[!a]x", "bx", false, true},
      {"[!a]x", "ax", false, false},
      {"[!a]x", "Ax", false, false},
      {"[!a]x", "\xC3\xA9x", false, false},  // a multi-byte character fails a negated set too
      {"[a-z]", "\xC3\xA9", false, false},
      {"[A-C]*", "beta", false, true},
      {"[A-C]*", "Beta", false, true},
      {"[A-C]*", "Beta", true, true},
      {"[A-C]*", "beta", true, false},
      {"[a-c-e]", "e", true, true},
      {"[a-c-e]", "f", true, false},
      {"[z-a]q", "zq", true, true},
      {"[z-a]q", "aq", true, false},
      {"[ab]]", "a]", true, true},
      {"[!!]", "x", true, true},
      {"[!!]", "!", true, false},
      {"[a--]", "a", true, true},
      {"[a--]", "-", true, false},
      {"x]", "x]", true, true},
      {"!x", "!x", true, true},
      {"a-b", "a-b", true, true},
      {"\xC3\x89*", "\xC3\xA9t\xC3\xA9", false, true},     // É folds to é
      {"\xC3\x89*", "\xC3\xA9t\xC3\xA9", true, false},
      {"*\xD0\x96", "\xD0\xB6", false, true},             // Ж and ж
      {"k", "\xE2\x84\xAA", false, true},                 // the Kelvin sign folds to k
      {"[k]", "\xE2\x84\xAA", false, true},               // and is then a one-byte character
      {"[k]", "\xE2\x84\xAA", true, false},
      {"i", "\xC4\xB0", false, true},                     // İ folds to i
      {"*a*b*c", "xaybzc", true, true},
      {"*a*b*c", "xaybzcd", true, false},
      {"*ab", "aab", true, true},
      {"a*a", "a", true, false},
      {"a*a", "aa", true, true},
      {"*?*?*", "ab", true, true},
      {"*?*?*", "a", true, false},
      {"*x*", "\xC3" "x\xFF", true, true},
      {"*?", "\xC3\xA9", true, true},
      {"a*?\xC3\xA9", "ab\xC3\xA9", true, true},
      {"a*?\xC3\xA9", "a\xC3\xA9", true, false},
      {"a*?\xC3\x89", "a\xE2\x82\xAC\xC3\xA9", false, true},
      {"ab*", "ab", true, true},
      {"ab*", "ba", true, false},
      {"*b*a", "ba", true, true},
      // A name's first character against a mask's first element, and
      // names counted with and without multi-byte characters.
      {"python3", "Python3", false, true},
      {"python3", "Python3", true, false},
      {"python3", "xython3", false, false},
      {"python3", "python", false, false},
      {"[pq]*", "Python", false, true},
      {"[pq]*", "Python", true, false},
      {"[!p]*", "Python", false, false},
      {"?ython3", "Python3", true, true},
      {"\xE2\x84\xAA" "x", "Kx", false, true},             // the Kelvin sign in the mask
      {"\xC3\xA9*", "e", false, false},
      {"???", "abc", true, true},
      {"???", "ab\xC3\xA9", true, true},
      {"??", "ab\xC3\xA9", true, false},
  };
  for (const MatchCase& c : cases) {
    const TMask mask(c.mask, c.caseSensitive);
    // PrintToString escapes non-printable bytes, so a failing row with malformed UTF-8 stays
    // readable in the output.
    EXPECT_EQ(mask.Matches(c.name), c.expected)
        << "mask " << testing::PrintToString(std::string(c.mask)) << " name "
        << testing::PrintToString(std::string(c.name)) << (c.caseSensitive ? " case-sensitive" : "");
    EXPECT_EQ(NameMatchesMask(c.name, c.mask, c.caseSensitive), c.expected) << c.mask << " " << c.name;
  }
}

TEST(TMask, CollapsesStarsAndCountsCharacters) {
  const TMask mask("a**b", true);
  const TMaskString& parsed = mask.Mask();
  ASSERT_EQ(parsed.Elements.size(), 3u);
  EXPECT_EQ(parsed.Elements[0].Kind, mkLiteral);
  EXPECT_EQ(parsed.Elements[0].LiteralText(), "a");
  EXPECT_EQ(parsed.Elements[1].Kind, mkAnyText);
  EXPECT_EQ(parsed.Elements[2].Kind, mkLiteral);
  // 'a' and 'b' each need one character; the collapsed star adds nothing to the minimum but
  // removes the upper bound.
  EXPECT_EQ(parsed.MinChars, 2);
  EXPECT_EQ(parsed.MaxChars, kMaskNoUpperBound);
  EXPECT_EQ(mask.MaskText(), "a**b");
  EXPECT_TRUE(mask.CaseSensitive());

  // Counts are in characters, not bytes: the last literal takes three bytes yet adds one to both
  // bounds.
  const TMask fixed("?[ab]\xE2\x82\xAC", false);
  EXPECT_EQ(fixed.Mask().MinChars, 3);
  EXPECT_EQ(fixed.Mask().MaxChars, 3);
  ASSERT_EQ(fixed.Mask().Elements.size(), 3u);
  EXPECT_EQ(fixed.Mask().Elements[2].LiteralText(), "\xE2\x82\xAC");

  // "* ? *" are separate elements; only adjacent stars collapse.
  EXPECT_EQ(TMask("*?*", true).Mask().Elements.size(), 3u);
}

// Folding happens at parse time, so Matches only has to fold the name. Both ends of a range are
// folded before it is filled: A-C is stored as a to c.
TEST(TMask, FoldsLiteralsAndSetMembersWithoutCaseSensitivity) {
  const TMask mask("\xC3\x89[A-C]", false);
  const auto& elements = mask.Mask().Elements;
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(elements[0].LiteralText(), "\xC3\xA9");
  const TMaskCharSet& members = *elements[1].Members;
  for (char c : {'a', 'b', 'c'}) EXPECT_TRUE(members.Contains(static_cast<unsigned char>(c))) << c;
  // Upper-case letters are absent from the set, yet such a mask still accepts 'B' in a name,
  // because the name's character becomes 'b' before the lookup.
  for (char c : {'A', 'B', 'C', 'd'}) EXPECT_FALSE(members.Contains(static_cast<unsigned char>(c))) << c;
}

TEST(TMask, RejectsNamesOutsideTheCharacterBoundsFirst) {
  // With a name of the wrong length the elements are never looked at.
  EXPECT_FALSE(TMask("???", true).Matches("ab"));
  EXPECT_FALSE(TMask("???", true).Matches("abcd"));
  // Four bytes but three characters, so the name is within the bounds.
  EXPECT_TRUE(TMask("???", true).Matches("a\xC3\xA9" "c"));
  // The star may match nothing, but 'a' and the two '?' still need three characters.
  EXPECT_FALSE(TMask("a*??", true).Matches("ab"));
}

TEST(TMask, RaisesForInvalidCharacterSets) {
  // Some of these contain a ']' that does not close the set. In "[a-]" it is taken as the upper
  // end of the range, so the text runs out with the set still open; in "[]-a]" the first one
  // closes a set with no members.
  const std::vector<std::string> invalid = {
      "[", "[abc", "*.[ch", "[]", "[!]", "[-a]", "[!-a]", "x[a-", "[a-]", "[]-a]", "[!]]",
      "[\xC3\xA9]", "[a-\xC3\xA9]", "[\xE2\x82\xAC-z]", "ok[a]then[", "[a-c-",
  };
  for (const std::string& text : invalid) {
    for (bool caseSensitive : {false, true}) {
      try {
        TMask mask(text, caseSensitive);
        // Reached only when the constructor returned normally; without it a mask wrongly accepted
        // would pass unnoticed.
        ADD_FAILURE() << "no error for " << testing::PrintToString(text);
      } catch (const EConvertError& e) {
        // The message quotes the whole mask as given, not just the faulty set.
        EXPECT_EQ(e.Message(), "The char set in mask \"" + text + "\" is not valid!");
        EXPECT_STREQ(e.ClassName(), "EConvertError");
      }
      // The mask is parsed before the name is looked at, so the error does not depend on the name.
      EXPECT_THROW(NameMatchesMask("a", text, caseSensitive), EConvertError) << text;
    }
  }
}

TEST(TMask, AcceptsSetsThatOnlyLookOdd) {
  // In "[z-a]q" the reversed range adds nothing, but 'z' was already stored as a member, so the
  // set is not empty. In "[a-]]" the first ']' ends the range and the second closes the set.
  for (const char* text : {"[a-c-e]", "[z-a]q", "[!!]", "[a-]]", "[a--]", "[\xFF]", "[*?[]"})
    EXPECT_NO_THROW(TMask(text, false)) << text;
  // A malformed byte is a one-byte member like any other.
  EXPECT_TRUE(TMask("[\xFF]", true).Matches("\xFF"));
  EXPECT_TRUE(TMask("[*?[]", true).Matches("?"));
  EXPECT_FALSE(TMask("[*?[]", true).Matches("x"));
}

TEST(TMask, ManyStarsDoNotBacktrackExponentially) {
  // Trying every split of "*a*a*...*b" over a long run of 'a' would not finish.
  const TMask mask("*a*a*a*a*a*a*a*a*a*a*a*a*b", true);
  // Fails on the tail: the 'b' after the last star is compared with the final 'a' before any star
  // is tried.
  EXPECT_FALSE(mask.Matches(std::string(2000, 'a')));
  // Here the tail fits, so the starred part is matched too.
  EXPECT_TRUE(mask.Matches(std::string(2000, 'a') + "b"));
}

TEST(TMask, MatchesLongNamesWithoutDeepRecursion) {
  // Over a million characters, enough to exhaust a typical stack if matching recursed once per
  // character.
  std::string name(1 << 20, 'x');
  name += ".exe";
  EXPECT_TRUE(TMask("*.exe", false).Matches(name));
  EXPECT_FALSE(TMask("*.dll", false).Matches(name));
}

}  // namespace
