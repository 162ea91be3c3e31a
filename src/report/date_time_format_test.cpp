/*
 * Checks both date-time writers against fixed dates built by At, so the expected text can be read
 * off the arguments. Tables of cases cover the ISO form and the token form. A seeded random run
 * then compares DateTimeToStrEx with DateTimeToStrExTokenByToken, which serves as the reference
 * for the one-pass path.
 */
#include "report/date_time_format.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TDateTime At(int y, int mo, int d, int h, int mi, int s, int ms) {
  return platform::EncodeDateTime({y, mo, d, h, mi, s, ms});
}

}  // namespace

TEST(DateTimeToIso8601, WritesMillisecondsAndTheOffset) {
  const struct {
    TDateTime value;
    int offset;
    const char* text;
  } cases[] = {
      {At(2025, 4, 3, 19, 55, 39, 123), 120, "2025-04-03T19:55:39.123+02:00"},
      {At(2025, 4, 3, 19, 55, 39, 0), 0, "2025-04-03T19:55:39.000+00:00"},
      {At(1999, 12, 31, 23, 59, 59, 999), -330, "1999-12-31T23:59:59.999-05:30"},
      {At(2018, 3, 19, 0, 0, 0, 7), 345, "2018-03-19T00:00:00.007+05:45"},
      {At(987, 1, 2, 3, 4, 5, 6), 60, "0987-01-02T03:04:05.006+01:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(DateTimeToIso8601(c.value, c.offset), c.text);
}

TEST(DateTimeToStrEx, ReplacesEveryToken) {
  const TDateTime t = At(2018, 3, 19, 14, 5, 9, 7);
  const struct {
    const char* pattern;
    const char* expected;
  } cases[] = {
      {"$Y-$M-$D $H:$MIN:$S", "2018-03-19 14:05:09"},
      {"$MS", "007"},
      {"$m/$d/$y", "03/19/2018"},               // tokens ignore letter case
      {"$Y-$M-$D - $H:$MIN:$S", "2018-03-19 - 14:05:09"},
      {"no tokens here", "no tokens here"},
      {"$D$D", "1919"},
      {"[$MIN$MS$M]", "[0500703]"},              // $MIN and $MS go before $M
  };
  for (const auto& c : cases) EXPECT_EQ(DateTimeToStrEx(t, c.pattern), c.expected) << c.pattern;
}

TEST(DateTimeToStrEx, WritesTheYearWithoutPadding) {
  EXPECT_EQ(DateTimeToStrEx(At(987, 1, 2, 3, 4, 5, 6), "$Y.$M.$D $H:$MIN:$S.$MS"),
            "987.01.02 03:04:05.006");
}

TEST(DateTimeToStrEx, OnePassAgreesWithTokenByTokenReplacement) {
  const TDateTime t = At(2018, 3, 19, 14, 5, 9, 7);
  // Four dollar signs among the letters of the tokens make whole, partial and adjoining tokens
  // frequent, even in patterns of at most twelve characters.
  const char alphabet[] = "$$$$MINSDHYminsdhy-: x";
  std::mt19937 random(12345);
  // The array holds 22 characters and a closing NUL, so sizeof is 23 and the highest index drawn
  // is 21, the x; both bounds of the distribution are inclusive.
  std::uniform_int_distribution<int> length(0, 12), pick(0, sizeof alphabet - 2);
  for (int round = 0; round < 20000; ++round) {
    std::string pattern;
    for (int n = length(random); n > 0; --n) pattern += alphabet[pick(random)];
    ASSERT_EQ(DateTimeToStrEx(t, pattern), DateTimeToStrExTokenByToken(t, pattern)) << pattern;
  }
  // Outside ASCII a letter may upper-case to a token's letter: dotless i is I.
  EXPECT_EQ(DateTimeToStrEx(t, "$M\xC4\xB1N"), "05");
}
