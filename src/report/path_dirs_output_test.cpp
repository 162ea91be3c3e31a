#include "report/path_dirs_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console_testing.h"
#include "console/output.h"
#include "platform/filesystem.h"
#include "platform/process.h"

namespace {

using console_testing::Native;
using console_testing::Readable;
using console_testing::ScopedConsole;

// A PATH value from entries, joined with this platform's separator.
std::string PathOf(const std::vector<std::string>& entries) {
  std::string value;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) value += platform::PathListSeparator();
    value += entries[i];
  }
  return value;
}

TAppParams ListParams() {
  TAppParams p;
  return p;
}

TEST(WritePathDirs, PlainListKeepsEmptyPiecesAndDuplicates) {
  ScopedConsole noConsole(false);
  TOutputCapture capture;
  WritePathDirs(PathOf({"/b", "", "/a", "/b"}), ListParams(), "/usr");
  EXPECT_EQ(capture.Text(), Native("/b\r\n\r\n/a\r\n/b\r\n"));
}

TEST(WritePathDirs, NumbersAndSortsByNameWhateverTheColumn) {
  ScopedConsole noConsole(false);
  std::vector<std::string> entries = {"/b", "", "/A", "/c"};
  for (int i = 0; i < 8; ++i) entries.push_back("/z" + std::to_string(i));
  TAppParams p = ListParams();
  p.ShowFileNumbers = true;
  p.SortBy = sbSize;
  p.SortDirection = sdDescending;
  TOutputCapture capture;
  WritePathDirs(PathOf(entries), p, "/usr");
  EXPECT_EQ(capture.Text(),
            Native(" 1.  /z7\r\n 2.  /z6\r\n 3.  /z5\r\n 4.  /z4\r\n 5.  /z3\r\n 6.  /z2\r\n"
                   " 7.  /z1\r\n 8.  /z0\r\n 9.  /c\r\n10.  /b\r\n11.  /A\r\n12.  \r\n"));
}

TEST(WritePathDirs, ColoursLinesByKindAndHighlights) {
  ScopedConsole console(true, 0x07);
  TAppParams p = ListParams();
  p.HighlightStr = "tools";
  TOutputCapture capture;
  // No drive letters: ":" separates PATH entries on Linux.
  WritePathDirs(PathOf({"\\windows\\System32", "\\Program Files (x86)\\X",
                        "\\program files\\Y", "\\ConEmu\\bin", "\\Tools", "\\other"}),
                p, "\\Windows");
  EXPECT_EQ(Readable(capture.Text()),
            Native("{93;49}\\windows\\System32{0}\r\n"
                   "{96;49}\\Program Files (x86)\\X{0}\r\n"
                   "{92;49}\\program files\\Y{0}\r\n"
                   "{97;42}\\ConEmu\\bin{0}\r\n"
                   "\\{97;104}Tools{0}\r\n"
                   "\\other\r\n"));
}

}  // namespace
