/*
 * Feeds literal texts to the value parsers and compares what they return and store. Each table row
 * starts from preset output variables, so a parser that accepts a value must overwrite them and
 * one that rejects it must leave the result as it was. The error text of TryParseLimit is the
 * exception: it is rewritten on failure too.
 */
#include "cli/option_values.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LimitValue, AcceptedForms) {
  struct Case {
    const char* value;
    TLimitMode mode;
    std::int32_t count;
  };
  // A bare "0" comes back as lmFirst with count 0, not as lmNone. "last   7 " is trimmed and
  // upper-cased to "LAST   7", then read as lmLast with 7. 2147483647 is the largest std::int32_t.
  const Case cases[] = {
      {"n", lmNone, 0},          {" None ", lmNone, 0},     {"0", lmFirst, 0},
      {"5", lmFirst, 5},         {"f5", lmFirst, 5},        {"first 5", lmFirst, 5},
      {"FIRST10", lmFirst, 10},  {"l5", lmLast, 5},         {"LAST 5", lmLast, 5},
      {"last   7 ", lmLast, 7},  {"2147483647", lmFirst, 2147483647},
  };
  for (const Case& c : cases) {
    TLimitMode mode = lmLast;
    std::int32_t count = -9;
    // Success has to clear an old message as well.
    std::string error = "stale";
    EXPECT_TRUE(TryParseLimit(c.value, mode, count, error)) << c.value;
    EXPECT_EQ(mode, c.mode) << c.value;
    EXPECT_EQ(count, c.count) << c.value;
    EXPECT_EQ(error, "") << c.value;
  }
}

TEST(LimitValue, RejectedFormsWithTheirSecondLine) {
  const char* const nonNegative = "The number of files must be non-negative integer.";
  struct Case {
    const char* value;
    std::string error;
  };
  // "f0" fails although a bare "0" is accepted, since a word needs a positive count. "last 5x" is
  // quoted back as 5X because the text is upper-cased first. 2147483648 is too large by one and
  // gets no second line, while the overflowing number after "f" is quoted.
  const Case cases[] = {
      {"-1", nonNegative},
      {"f0", nonNegative},
      {"l0", nonNegative},
      {"f-3", ""},  // the prefix before the digit is "F-", not a word
      {"f99999999999", "Invalid or too large number: 99999999999"},
      {"2147483648", ""},
      {"last 5x", "Invalid or too large number: 5X"},
      {"abc", ""},
      {"first", ""},
      {"x5", ""},
      {"fx5", ""},
      {"", ""},
      {"+-1", ""},
  };
  for (const Case& c : cases) {
    TLimitMode mode = lmLast;
    std::int32_t count = 42;
    std::string error = "stale";
    EXPECT_FALSE(TryParseLimit(c.value, mode, count, error)) << c.value;
    EXPECT_EQ(error, c.error) << c.value;
    EXPECT_EQ(mode, lmLast) << c.value;
    EXPECT_EQ(count, 42) << c.value;
  }
}

TEST(SortValues, ColumnsAndDirections) {
  struct Column {
    const char* value;
    bool ok;
    TSortBy column;
  };
  const Column columns[] = {
      {"name", true, sbName},          {" SIZE ", true, sbSize},
      {"dc", true, sbCreationTime},    {"Dw", true, sbLastWriteTime},
      {"da", true, sbLastAccessTime},  {"none", true, sbNone},
      {"xyz", false, sbSize},          {"", false, sbSize},
      {"names", false, sbSize},
  };
  for (const Column& c : columns) {
    TSortBy column = sbSize;
    EXPECT_EQ(TryParseSortBy(c.value, column), c.ok) << c.value;
    EXPECT_EQ(column, c.ok ? c.column : sbSize) << c.value;
  }

  struct Direction {
    const char* value;
    bool ok;
    TSortDirection direction;
  };
  // "asc" is refused: a direction is the single letter or the full word, not a prefix.
  const Direction directions[] = {
      {"a", true, sdAscending},  {"Ascending", true, sdAscending}, {"D", true, sdDescending},
      {" descending", true, sdDescending}, {"asc", false, sdDescending}, {"", false, sdDescending},
  };
  for (const Direction& d : directions) {
    TSortDirection direction = sdDescending;
    EXPECT_EQ(TryParseSortDirection(d.value, direction), d.ok) << d.value;
    EXPECT_EQ(direction, d.ok ? d.direction : sdDescending) << d.value;
  }
}

TEST(OptionValues, DepthIsAWholeNumberFrom0To65535) {
  struct Case {
    const char* value;
    bool ok;
    std::uint16_t depth;
  };
  // The range applies to the full number, not to its low 16 bits: cut to std::uint16_t, 65536
  // would become 0 and 70000 would become 4464, both in range.
  const Case cases[] = {
      {"0", true, 0},       {"8", true, 8},        {" 64 ", true, 64},   {"+3", true, 3},
      {"65535", true, 65535}, {"65536", false, 7}, {"70000", false, 7},  {"-1", false, 7},
      {"", false, 7},       {"x", false, 7},       {"3x", false, 7},     {"1.5", false, 7},
      {"99999999999", false, 7},
  };
  for (const Case& c : cases) {
    std::uint16_t depth = 7;
    EXPECT_EQ(TryParseDepth(c.value, depth), c.ok) << c.value;
    EXPECT_EQ(depth, c.ok ? c.depth : 7) << c.value;
  }
}

}  // namespace

namespace {

// Unlike a depth, a thread count of 0 is refused. The jobs column of the refused rows is not
// compared; the preset -7 must survive instead.
TEST(JobsValue, WholeNumbersFromOneTo1024) {
  const struct {
    const char* value;
    bool ok;
    std::int32_t jobs;
  } cases[] = {
      {"1", true, 1},      {"15", true, 15},   {" 8 ", true, 8},    {"+4", true, 4},
      {"1024", true, 1024}, {"0", false, 0},   {"1025", false, 0},  {"-2", false, 0},
      {"", false, 0},      {"4x", false, 0},   {"2.5", false, 0},   {"99999999999", false, 0},
      {"auto", false, 0},
  };
  for (const auto& c : cases) {
    std::int32_t jobs = -7;
    EXPECT_EQ(TryParseJobs(c.value, jobs), c.ok) << '"' << c.value << '"';
    EXPECT_EQ(jobs, c.ok ? c.jobs : -7) << '"' << c.value << '"';
  }
}

}  // namespace
