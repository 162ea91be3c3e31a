/*
 * Checks that entries are numbered from 1 while their indexes start at 0, that counts filter by
 * kind and flag, and that reading outside the list yields a cleared entry. Each test builds its
 * own logger, so no entries carry over.
 */
#include "support/simple_logger.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/clock.h"

namespace {

TEST(SimpleLoggerTest, ErrorsAreNumberedAndCountedInOrder) {
  TVXSimpleLogger logger;
  EXPECT_EQ(logger.Count(), 0);
  EXPECT_EQ(logger.ErrorCount(), 0);

  const TDateTime before = platform::LocalNow();
  EXPECT_EQ(logger.AddError("Cannot read size", "FileSize"), 0);
  EXPECT_EQ(logger.AddError("Cannot compute", "MD5", 0, true), 1);
  EXPECT_EQ(logger.AddError("Cannot read date", "LW-Date", 3, false), 2);
  EXPECT_EQ(logger.Count(), 3);
  EXPECT_EQ(logger.ErrorCount(), 3);

  const char* contexts[] = {"FileSize", "MD5", "LW-Date"};
  for (std::int32_t i = 0; i < 3; ++i) {
    const TLogItem item = logger.GetItem(i);
    EXPECT_EQ(item.No, i + 1);
    EXPECT_EQ(item.Context, contexts[i]);
    EXPECT_EQ(item.Kind, LogKindError);
    EXPECT_TRUE(TVXSimpleLogger::IsError(item));
    EXPECT_FALSE(item.Deleted);
    EXPECT_EQ(item.Tag.IntValue, 0);
    EXPECT_TRUE(item.Tag.StrValue.empty());
    // The difference is a fraction of a day, so this allows five seconds between the two clock
    // readings.
    EXPECT_LT(std::abs(item.Time - before), 5.0 / 86400.0);  // stamped with the local time
  }
  EXPECT_EQ(logger.GetItem(0).Text, "Cannot read size");
  EXPECT_EQ(logger.GetItem(2).Category, 3);
}

TEST(SimpleLoggerTest, CountKindFiltersByKindAndFlag) {
  TVXSimpleLogger logger;
  logger.AddError("e1", "CRC32", 0, true);
  logger.AddError("e2", "CRC32", 0, false);
  const std::int32_t info = logger.AddItem("note", "run", 5, 1, true);
  logger.AddItem("note", "run", 5, 1, false);

  // Two errors and two entries of kind 5, one of each pair flagged: asking for flagged entries
  // only takes each count from 2 to 1.
  EXPECT_EQ(logger.Count(), 4);
  EXPECT_EQ(logger.ErrorCount(), 2);
  EXPECT_EQ(logger.CountKind(LogKindError, true), 1);
  EXPECT_EQ(logger.CountKind(5, false), 2);
  EXPECT_EQ(logger.CountKind(5, true), 1);
  EXPECT_EQ(logger.CountKind(7, false), 0);
  EXPECT_FALSE(TVXSimpleLogger::IsError(logger.GetItem(info)));
  EXPECT_EQ(logger.GetItem(info).No, 3);
}

TEST(SimpleLoggerTest, OutOfRangeItemsAreClearedEntriesAndClearEmpties) {
  TVXSimpleLogger logger;
  // The list is still empty, so index 0 is outside it just as -1 and 1 are.
  for (const std::int32_t index : {0, -1, 1}) {
    const TLogItem item = logger.GetItem(index);
    EXPECT_EQ(item.No, -1);
    EXPECT_TRUE(item.Text.empty());
    EXPECT_FALSE(TVXSimpleLogger::IsError(item));
  }
  logger.AddError("x", "SHA1");
  EXPECT_EQ(logger.GetItem(1).No, -1);
  logger.Clear();
  EXPECT_EQ(logger.Count(), 0);
  EXPECT_TRUE(logger.Items().empty());
  // Numbering follows the size of the vector, so it starts again after Clear.
  EXPECT_EQ(logger.AddError("y", "SHA256"), 0);
  EXPECT_EQ(logger.GetItem(0).No, 1);
}

}  // namespace
