#include "report/progress_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TScreen {
  std::vector<std::string> writes;
  std::int64_t now = 1000;
  report::ProgressLine Line(bool enabled, std::int64_t files, std::int64_t bytes) {
    return report::ProgressLine(
        enabled, files, bytes, [this](const std::string& s) { writes.push_back(s); },
        [this] { return now; });
  }
};

TEST(ProgressLine, ShownOnlyWhenReadingToAFileOrPipeWithATerminalForErrors) {
  EXPECT_TRUE(report::ProgressLine::WantedFor(true, false, true));
  EXPECT_FALSE(report::ProgressLine::WantedFor(false, false, true));  // nothing read
  EXPECT_FALSE(
      report::ProgressLine::WantedFor(true, true, true));  // the listing is on the terminal
  EXPECT_FALSE(report::ProgressLine::WantedFor(true, false, false));  // standard error is a pipe
}

TEST(ProgressLine, TheText) {
  EXPECT_EQ(report::ProgressLine::Text(3, 64, 512 * 1024 * 1024LL, 1024 * 1024 * 1024LL, 2000),
            "Files 3 of 64, 512.00 MB of 1.00 GB, 256.00 MB/s, 00:00:02 left");
  EXPECT_EQ(report::ProgressLine::Text(0, 2, 0, 100, 700), "Files 0 of 2, 0 bytes of 100 bytes");
  // Totals unknown while the listing streams: what is done, and the rate.
  EXPECT_EQ(report::ProgressLine::Text(3, -1, 512 * 1024 * 1024LL, -1, 2000),
            "Files 3, 512.00 MB, 256.00 MB/s");
}

TEST(ProgressLine, DrawnAfterHalfASecondAtMostTenTimesASecondAndErased) {
  TScreen screen;
  {
    report::ProgressLine line = screen.Line(true, 10, 1000);
    line.AddBytes(100);
    line.Tick();
    screen.now += 499;
    line.Tick();
    EXPECT_TRUE(screen.writes.empty());  // not yet half a second
    screen.now += 1;
    line.Tick();
    ASSERT_EQ(screen.writes.size(), 1u);
    EXPECT_EQ(screen.writes[0].substr(0, 1), "\r");
    screen.now += 99;
    line.Tick();
    EXPECT_EQ(screen.writes.size(), 1u);  // within a tenth of a second
    screen.now += 1;
    line.FileDone(0);
    line.Tick();
    ASSERT_EQ(screen.writes.size(), 2u);
    EXPECT_NE(screen.writes[1].find("Files 1 of 10"), std::string::npos);
  }
  // The end blanks the widest line drawn and returns to its start.
  const std::size_t width = std::max(screen.writes[0].size(), screen.writes[1].size()) - 1;
  EXPECT_EQ(screen.writes.back(), "\r" + std::string(width, ' ') + "\r");
}

TEST(ProgressLine, NothingWhenDisabledOrNeverDrawn) {
  TScreen screen;
  {
    report::ProgressLine off = screen.Line(false, 1, 1);
    screen.now += 5000;
    off.Tick();
    report::ProgressLine quick = screen.Line(true, 1, 1);
    quick.FileDone(1);
  }
  EXPECT_TRUE(screen.writes.empty());
}

}  // namespace
