/*
 * Checks the directory listing by capturing what it writes and comparing the whole text, byte for
 * byte. A scoped console sets whether output counts as going to a terminal: without one the
 * expected text is plain, with one it holds colour codes, which Readable shows in braces. The
 * cases cover splitting, numbering, sorting, colours, marks, and the JSON and NUL formats.
 */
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
  // Using the platform's own separator lets the same entries split back into the same list on each
  // system; an empty entry yields two separators in a row.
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
  // The empty second piece stays as an empty line and "/b" appears twice, which shows that nothing
  // is dropped or merged.
  EXPECT_EQ(capture.Text(), Native("/b\r\n\r\n/a\r\n/b\r\n"));
}

TEST(WritePathDirs, NumbersAndSortsByNameWhateverTheColumn) {
  ScopedConsole noConsole(false);
  std::vector<std::string> entries = {"/b", "", "/A", "/c"};
  // Eight more entries bring the list to twelve, enough to reach two-digit numbers and show the
  // padding: " 9." is followed by "10.".
  for (int i = 0; i < 8; ++i) entries.push_back("/z" + std::to_string(i));
  TAppParams p = ListParams();
  p.ShowFileNumbers = true;
  // A size column is chosen on purpose: the expected order is still by name, here descending, with
  // the empty entry last.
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
  // Lower case here against "\Tools" in the list: the match is expected to ignore case by default.
  p.HighlightStr = "tools";
  TOutputCapture capture;
  // No drive letters: ":" separates PATH entries on Linux.
  WritePathDirs(PathOf({"\\windows\\System32", "\\Program Files (x86)\\X",
                        "\\program files\\Y", "\\ConEmu\\bin", "\\Tools", "\\other"}),
                p, "\\Windows");
  // In these codes the first number is the text colour and the second the background: 93 is bright
  // yellow, 96 bright cyan, 92 bright green, and 49 the default background. The "\windows" and
  // "\program files" entries show that the kind is recognised whatever the case. "\other" matches
  // no kind and no highlight, so it carries no codes.
  EXPECT_EQ(Readable(capture.Text()),
            Native("{93;49}\\windows\\System32{0}\r\n"
                   "{96;49}\\Program Files (x86)\\X{0}\r\n"
                   "{92;49}\\program files\\Y{0}\r\n"
                   "{97;42}\\ConEmu\\bin{0}\r\n"
                   "\\{97;104}Tools{0}\r\n"
                   "\\other\r\n"));
}

// Marks as TracePathOrigins gives them, for the entries in the order given.
PathDirMarks OriginMarks() {
  using pathenv::Severity;
  const pathenv::PathIssue system{Severity::kNote, "from-system", "from the system PATH"};
  const pathenv::PathIssue user{Severity::kNote, "from-user", "from the user PATH"};
  const pathenv::PathIssue mine{Severity::kNote, "process-only", "this process only"};
  const pathenv::PathIssue both{Severity::kWarning, "in-both",
                                "in both the system and the user PATH"};
  // The fifth list is empty, for an entry that must appear without brackets; the fourth mixes
  // notes with a warning.
  return {{system}, {user}, {mine}, {system, user, both}, {}};
}

TVXStrList Dirs(const std::vector<std::string>& entries) {
  TVXStrList dirs;
  dirs.FromArray(entries);
  return dirs;
}

TEST(WritePathDirs, MarksFollowTheirEntriesThroughTheSort) {
  ScopedConsole noConsole(false);
  TAppParams p = ListParams();
  p.ShowFileNumbers = true;
  TOutputCapture capture;
  // Both runs write into the same capture, so the expected text is the unsorted listing followed
  // by the sorted one.
  WritePathDirs(Dirs({"/sys", "/user", "/mine", "/both", "/plain"}), p, "/usr", OriginMarks());
  p.SortBy = sbName;
  WritePathDirs(Dirs({"/sys", "/user", "/mine", "/both", "/plain"}), p, "/usr", OriginMarks());
  const std::string asGiven =
      " 1.  /sys  [from the system PATH]\r\n"
      " 2.  /user  [from the user PATH]\r\n"
      " 3.  /mine  [this process only]\r\n"
      " 4.  /both  [from the system PATH, from the user PATH, in both the system and the user "
      "PATH]\r\n"
      " 5.  /plain\r\n";
  // After the sort "/both" moves from fourth to first and takes its three marks along, while the
  // numbers are given anew from 1.
  EXPECT_EQ(capture.Text(),
            Native(asGiven +
                   " 1.  /both  [from the system PATH, from the user PATH, in both the system "
                   "and the user PATH]\r\n"
                   " 2.  /mine  [this process only]\r\n"
                   " 3.  /plain\r\n"
                   " 4.  /sys  [from the system PATH]\r\n"
                   " 5.  /user  [from the user PATH]\r\n"));
}

TEST(WritePathDirs, MarksDimAfterTheLinesColoursAndAWarningYellow) {
  ScopedConsole console(true, 0x07);
  TAppParams p = ListParams();
  p.ShowFileNumbers = true;
  p.HighlightStr = "PATH";  // highlights the directory only, never a mark
  TOutputCapture capture;
  // Four directories meet five mark lists here; the surplus empty list has no effect.
  WritePathDirs(Dirs({"\\windows\\PATH", "\\user", "\\mine", "\\both"}), p, "\\Windows",
                OriginMarks());
  // The highlight 97;104 covers PATH in the directory, but the same word inside the marks stays in
  // their dim 90. In the last line only the warning's text turns 93, and the closing bracket goes
  // back to 90.
  EXPECT_EQ(Readable(capture.Text()),
            Native("{93;49} 1.  \\windows\\{97;104}PATH{90;49}  [from the system PATH]{0}\r\n"
                   " 2.  \\user{90;49}  [from the user PATH]{0}\r\n"
                   " 3.  \\mine{90;49}  [this process only]{0}\r\n"
                   " 4.  \\both{90;49}  [from the system PATH, from the user PATH, {93;49}in both "
                   "the system and the user PATH{90;49}]{0}\r\n"));
}

TEST(WritePathDirs, JsonCarriesTheMarksAsOriginAndNulNamesNone) {
  ScopedConsole noConsole(false);
  TAppParams p = ListParams();
  p.ShowFileNumbers = true;
  p.ListingFormat = lfJson;
  TOutputCapture capture;
  // The second entry's empty list must leave the "origin" key out altogether.
  const PathDirMarks marks = {OriginMarks()[0], {}};
  WritePathDirs(Dirs({"/sys", "/plain"}), p, "/usr", marks);
  EXPECT_EQ(capture.Text(),
            "{\"type\":\"dir\",\"data\":{\"index\":1,\"path\":{\"text\":\"/sys\"},\"origin\":"
            "[{\"state\":\"from-system\",\"severity\":\"note\",\"message\":\"from the system "
            "PATH\"}]}}\n"
            "{\"type\":\"dir\",\"data\":{\"index\":2,\"path\":{\"text\":\"/plain\"}}}\n");
  // Empties the capture so that the next comparison sees the NUL-ended names alone.
  capture.Clear();
  p.ListingFormat = lfPrint0;
  WritePathDirs(Dirs({"/sys", "/plain"}), p, "/usr", marks);
  // The length is given because the text contains NULs, at the first of which the string would
  // otherwise end: 5 bytes for "/sys" and 7 for "/plain", terminators included, make 12. Numbering
  // is on, yet no number appears.
  EXPECT_EQ(capture.Text(), std::string("/sys\0/plain\0", 12));
}

}  // namespace
