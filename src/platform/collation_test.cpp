/*
 * Checks the locale-aware text order in two forms: the direct comparison, and the keys prepared
 * once for sorting. The direct one is tested on known pairs and on ill-formed input, then serves
 * as the reference for the keys.
 */
#include "platform/collation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Only the sign of a comparison is promised, so results are reduced to -1, 0 or 1 before they are
// compared.
int Sign(int v) { return (v > 0) - (v < 0); }

TEST(CollationTest, OrdersLikeALanguageNotLikeBytes) {
  const struct {
    const char* a;
    const char* b;
    bool ignoreCase;
    int expected;
  } cases[] = {
      {"a", "A", true, 0},
      {"a", "A", false, -1},  // lower case first when case counts
      {"Zebra", "apple", true, 1},
      {"apple", "Zebra", false, -1},
      {"e", "\xC3\xA9", true, -1},   // e before é
      {"\xC3\xA9", "f", true, -1},   // é before f
      {"\xC3\xA9", "\xC3\x89", true, 0},
      {"\xD5\xA1", "\xD4\xB1", true, 0},  // Armenian small and capital ayb
      {"", "a", false, -1},
      {"", "", true, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Sign(platform::CompareLocaleText(c.a, c.b, c.ignoreCase)), c.expected)
        << c.a << " / " << c.b << " ignoreCase=" << c.ignoreCase;
}

TEST(CollationTest, IllFormedTextIsComparedNotRejected) {
  // A byte that is never valid, a stray continuation byte, a cut-off sequence, an encoded
  // surrogate, and a zero inside the text, kept by the explicit length 3.
  const std::string bad[] = {"\xFF", "a\x80z", "\xC3", "\xED\xA0\x80", std::string("a\0b", 3)};
  for (const std::string& s : bad) {
    for (const bool ignoreCase : {false, true}) {
      EXPECT_EQ(platform::CompareLocaleText(s, s, ignoreCase), 0);
      const int r = platform::CompareLocaleText(s, "zzz", ignoreCase);
      // Swapping the arguments must flip the sign, or sorting would have no consistent order.
      EXPECT_EQ(Sign(platform::CompareLocaleText("zzz", s, ignoreCase)), -Sign(r));
    }
  }
}

// Sorting compares prepared keys; they must agree with the direct comparison
// on every pair, or the two ways of sorting would give different lists.
TEST(CollationTest, KeysOrderExactlyAsTheComparison) {
  const std::vector<std::string> texts = {
      "", "a", "A", "b", "B", "ab", "Ab", "aB", "a b", "a-b", "a_b", "a1", "a10", "a2",
      "e", "\xC3\xA9", "\xC3\x89", "\xC3\xA8", "f", "stra\xC3\x9F" "e", "strasse", "STRASSE",
      "\xD0\x96", "\xD0\xB6", "\xD5\xA1", "\xD4\xB1", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
      "/usr/bin/ls", "/usr/Bin/ls", "C:\\Windows\\System32", "c:\\windows\\system32",
      "\xFF", "a\x80z", "\xC3", "z"};
  // The views point into the strings of texts, which must stay unchanged while they are used.
  const std::vector<std::string_view> views(texts.begin(), texts.end());
  for (const bool ignoreCase : {false, true}) {
    const platform::CollationKeys keys(views, ignoreCase);
    ASSERT_EQ(keys.Size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      for (std::size_t j = 0; j < texts.size(); ++j) {
        const int expected = Sign(platform::CompareLocaleText(texts[i], texts[j], ignoreCase));
        EXPECT_EQ(Sign(keys.Compare(i, j)), expected)
            << texts[i] << " / " << texts[j] << " ignoreCase=" << ignoreCase;
        // Equal heads decide nothing and are skipped. Differing heads must give the full order by
        // themselves, so texts that rank equal may not have different heads.
        if (keys.Head(i) != keys.Head(j)) {
          EXPECT_EQ(keys.Head(i) < keys.Head(j) ? -1 : 1, expected) << texts[i] << " / " << texts[j];
        }
      }
    }
  }
}

}  // namespace
