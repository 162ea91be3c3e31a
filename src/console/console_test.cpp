/*
 * Checks the console module through its public calls, with simulated consoles and code page
 * functions in place of the real ones. Colour tests write through a stream whose bytes are
 * captured, then compare a readable form in which a sequence such as {93;49} stands for its SGR
 * numbers. Tests of changes made out of band instead record each attribute together with the text
 * already written at that moment, which proves the order. Because the module's state is shared by
 * the whole program, each test that alters it directly has to put it back before it ends.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/console_testing.h"
#include "console/output.h"

namespace {

using console_testing::Native;
using console_testing::Readable;
using console_testing::ScopedConsole;

// Covers the steps of the name clean-up and the split at the comma. In "red fg" the lower-case
// suffix survives, so the name looked up is "REDFG" and nothing is found.
TEST(ParseColorSpec, TurnsNamesIntoTextAndBackgroundColors) {
  struct Case {
    const char* spec;
    std::uint8_t text;
    std::uint8_t back;
  };
  const Case cases[] = {
      {"light red", 12, NoColor},
      {"Light-Red", 12, NoColor},
      {"white,dark red", 15, 4},
      {",blue", NoColor, 9},
      {"red FG", 12, NoColor},
      {"red fg", NoColor, NoColor},  // the suffix is removed in capitals only
      {"PINK", NoColor, NoColor},
      {"red,,", 12, NoColor},  // the background name is ","
      {"", NoColor, NoColor},
      {"dark_gray,light black BG", 8, 8},
      {"  Yellow\t", 14, NoColor},
      {"darkwhite,DARKBLACK", 7, 0},
      {"dark yellow , dark magenta", 6, 5},
  };
  for (const Case& c : cases) {
    const TConsoleColors colors = ParseColorSpec(c.spec);
    EXPECT_EQ(colors.TextColor, c.text) << c.spec;
    EXPECT_EQ(colors.BgColor, c.back) << c.spec;
  }
}

// Groups the names by number, the reverse of the module's table, so a name moved to the wrong
// colour shows up. A name added there needs an entry here to be covered.
TEST(ColorByName, KnowsEveryColorUnderItsNames) {
  const std::vector<std::pair<std::vector<const char*>, std::uint8_t>> table = {
      {{"BLACK", "DARKBLACK"}, 0},         {{"DARKBLUE"}, 1},
      {{"DARKGREEN"}, 2},                  {{"DARKCYAN"}, 3},
      {{"DARKRED"}, 4},                    {{"DARKMAGENTA"}, 5},
      {{"DARKYELLOW"}, 6},                 {{"GRAY", "LIGHTGRAY", "DARKWHITE"}, 7},
      {{"DARKGRAY", "LIGHTBLACK"}, 8},     {{"BLUE", "LIGHTBLUE"}, 9},
      {{"GREEN", "LIGHTGREEN"}, 10},       {{"CYAN", "LIGHTCYAN"}, 11},
      {{"RED", "LIGHTRED"}, 12},           {{"MAGENTA", "LIGHTMAGENTA"}, 13},
      {{"YELLOW", "LIGHTYELLOW"}, 14},     {{"WHITE", "LIGHTWHITE"}, 15},
  };
  for (const auto& [names, color] : table)
    for (const char* name : names) EXPECT_EQ(ColorByName(name), color) << name;
  EXPECT_EQ(ColorByName("red"), NoColor);  // the table holds normalised names only
  EXPECT_EQ(ColorByName("GREY"), NoColor);
}

TEST(ContainsText, IgnoresLetterCase) {
  struct Case {
    const char* text;
    const char* search;
    bool found;
  };
  // "D:\\Programs\\" shares the start of the search text but continues with "s" where a space is
  // expected. The Cyrillic pair differs in every letter's bytes, so it matches only if
  // upper-casing handles more than ASCII.
  const Case cases[] = {
      {"C:\\PROGRAM FILES\\TOOLS\\", "\\Program Files", true},
      {"c:\\program files (x86)\\", "\\Program Files (x86)", true},
      {"D:\\Programs\\", "\\Program Files", false},
      {"\xD0\x9F\xD0\xA3\xD0\xA2\xD0\xAC", "\xD0\xBF\xD1\x83\xD1\x82\xD1\x8C", true},  // Cyrillic
      {"anything", "", false},
      {"", "", false},
      {"", "a", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ContainsText(c.text, c.search), c.found) << c.text;
}

TEST(ColoredText, WithoutAConsoleIsExactlyTheText) {
  ScopedConsole noConsole(false);
  TOutputCapture capture;
  // Passes both colours on purpose: the background setter records its change even without a
  // console, and still no byte may be added.
  WriteColoredText("a\xC3\xA9", 12, 4);
  WriteColoredTextLn("line", TConsoleColors{10, NoColor});
  SetTextColor(9);
  RestoreDefaultColors();
  EXPECT_EQ(capture.Text(), Native("a\xC3\xA9line\r\n"));
}

TEST(ColoredText, OnATerminalIsWrappedInColorSequences) {
  struct Case {
    std::uint8_t text;
    std::uint8_t back;
    const char* shown;
  };
  // The sequence names both colours each time, and a half equal to the start attribute is written
  // as the terminal default, 39 for text or 49 for background. Colour 14 turns 0x07 into 0x0E,
  // hence 93 with 49; background 9 gives 0x97, hence 39 with 104. Colours 7 and 0 give 0x07 again,
  // so no sequence is needed.
  const Case cases[] = {
      {14, NoColor, "{93;49}x{0}"},  // the background stays the terminal's own
      {15, 4, "{97;41}x{0}"},        // one sequence for both colours
      {NoColor, 9, "{39;104}x{0}"},  // a background alone keeps the text colour
      {7, 0, "x"},                   // the start colours need no sequence
      {NoColor, NoColor, "x"},
  };
  for (const Case& c : cases) {
    ScopedConsole console(true, 0x07);
    TOutputCapture capture;
    WriteColoredText("x", c.text, c.back);
    EXPECT_EQ(Readable(capture.Text()), c.shown) << int(c.text) << "," << int(c.back);
    // The restore runs after each write, so the current attribute is back at the start value in
    // every case, the one with two NoColor arguments included.
    EXPECT_EQ(CurrentTextAttr(), 0x07);
  }
}

TEST(ColoredText, LineBreakComesAfterTheRestore) {
  ScopedConsole console(true, 0x07);
  TOutputCapture capture;
  WriteColoredTextLn("one", 15, 4);
  WriteColoredTextLn("two", TConsoleColors{15, 2});
  // The second line opens with a full sequence of its own: the line break counts as text after
  // {0}, so that restore is no longer pending and stays in the output.
  EXPECT_EQ(Readable(capture.Text()), Native("{97;41}one{0}\r\n{97;42}two{0}\r\n"));
}

TEST(ColoredText, EmptyTextLeavesNoSequence) {
  ScopedConsole console(true, 0x07);
  TOutputCapture capture;
  Output().Write("a");
  // The changes to 0x0C and 0x1C stay pending because no text follows them. The restore to 0x07
  // then matches what "a" was shown in, so the pending sequence is dropped instead of being
  // followed by {0}.
  WriteColoredText("", 12, 1);
  Output().Write("b");
  EXPECT_EQ(Readable(capture.Text()), "ab");
}

TEST(ColorChanges, KeepTheOtherHalfOfTheAttribute) {
  ScopedConsole console(true, 0x1F);  // white on dark blue
  TOutputCapture capture;
  SetTextColor(10);
  EXPECT_EQ(CurrentTextAttr(), 0x1A);
  SetBackgroundColor(4);
  EXPECT_EQ(CurrentTextAttr(), 0x4A);
  // If NoColor were masked like a colour, both halves would become 8 and the attribute 0x88.
  SetTextColor(NoColor);
  SetBackgroundColor(NoColor);
  EXPECT_EQ(CurrentTextAttr(), 0x4A);
  Output().Write("t");
  RestoreDefaultColors();
  EXPECT_EQ(CurrentTextAttr(), 0x1F);
  // Colours equal to the start ones are the terminal's defaults.
  EXPECT_EQ(Readable(capture.Text()), "{92;41}t{0}");
}

// The setters keep the low eight bits, so 0x8007 with text colour 12 becomes 0x000C. The restore
// assigns the stored default whole, which brings the high bit back.
TEST(ColorChanges, DropHigherAttributeBitsUntilTheRestore) {
  ScopedConsole console(true, 0x8007);
  SetTextColor(12);
  EXPECT_EQ(CurrentTextAttr(), 0x000C);
  RestoreDefaultColors();
  EXPECT_EQ(CurrentTextAttr(), 0x8007);
  EXPECT_EQ(DefaultTextAttr(), 0x8007);
}

TEST(ColorChanges, OutOfBandFollowTheTextWrittenBeforeThem) {
  // On the Windows console a colour change is a call on the console: each
  // must find the text before it already written, and nothing after it.
  std::string captured;
  // Each entry pairs the new attribute with a copy of the text that had arrived by then, so text
  // flushed too late or too early changes the entry.
  std::vector<std::pair<std::uint16_t, std::string>> changes;
  std::string* previous = Output().RedirectTo(&captured);
  {
    ScopedConsole console(true, 0x07, [&](std::uint16_t attr) {
      changes.emplace_back(attr, captured);
    });
    Output().Write("plain ");
    WriteColoredText("red", 12, NoColor);
    Output().Write(" tail");
    // No colour change follows " tail" to push it out, so the test has to flush it itself.
    Output().Flush();
  }
  // The stream must stop writing to the local string before that string goes out of scope.
  Output().RedirectTo(previous);
  EXPECT_EQ(captured, "plain red tail");
  // The red starts after "plain " and ends after "red". " tail" appears in neither entry, so it
  // was written in the restored colours.
  const std::vector<std::pair<std::uint16_t, std::string>> expected = {
      {0x0C, "plain "}, {0x07, "plain red"}};
  EXPECT_EQ(changes, expected);
}

// The console's code-page calls, counted. `effect` is the code page the
// console ends up with when asked for one; an empty one makes the call fail.
class CodePages : public ::testing::Test {
 protected:
  void SetUp() override {
    SimulateCodePageCallsForTesting([this] { return consoleCp; },
                                    [this](std::uint32_t cp) {
                                      // Recorded before the outcome is decided, so failed requests
                                      // are counted as well.
                                      sets.push_back(cp);
                                      if (!effect) return false;
                                      // The result of effect may differ from the request, which
                                      // plays a console that accepts a call but ends up on another
                                      // page.
                                      consoleCp = effect(cp);
                                      return true;
                                    });
  }
  // Empty functions bring back the real start and current code pages for the tests that follow.
  void TearDown() override { SimulateCodePageCallsForTesting({}, {}); }

  // SetUp's simulation call reads this at once, which makes 850 the start code page of each test.
  std::uint32_t consoleCp = 850;
  std::function<std::uint32_t(std::uint32_t)> effect = [](std::uint32_t cp) { return cp; };
  std::vector<std::uint32_t> sets;
};

TEST_F(CodePages, StartCodePageIsRecordedAndNothingSetYet) {
  EXPECT_EQ(StartOutputCodePage(), 850u);
  EXPECT_EQ(CurrentOutputCodePage(), 0u);
}

TEST_F(CodePages, SameCodePageTwiceCallsTheConsoleOnce) {
  SetConsoleOutputCodePage(65001);
  // The first call left the current page at 65001, so this one ends at the comparison.
  SetConsoleOutputCodePage(65001);
  EXPECT_EQ(sets, std::vector<std::uint32_t>{65001});
  EXPECT_EQ(CurrentOutputCodePage(), 65001u);
}

TEST_F(CodePages, CurrentIsWhatTheConsoleReports) {
  effect = [](std::uint32_t) { return 437u; };
  SetConsoleOutputCodePage(65001);
  EXPECT_EQ(CurrentOutputCodePage(), 437u);
  SetConsoleOutputCodePage(65001);  // differs from the current one: asked again
  EXPECT_EQ(sets.size(), 2u);
}

TEST_F(CodePages, RestoreWithoutAChangeCallsNothing) {
  // The console already reports 850, the start page, so the answer is true before a set call is
  // made.
  EXPECT_TRUE(RestoreConsoleOutputCodePage());
  EXPECT_TRUE(sets.empty());
}

TEST_F(CodePages, RestoreBringsBackTheStartCodePage) {
  SetConsoleOutputCodePage(65001);
  EXPECT_TRUE(RestoreConsoleOutputCodePage());
  EXPECT_EQ(consoleCp, 850u);
  EXPECT_EQ(sets, (std::vector<std::uint32_t>{65001, 850}));
}

TEST_F(CodePages, RestoreReportsAFailedCall) {
  SetConsoleOutputCodePage(65001);
  // An empty effect makes the set function return false, and the console stays on 65001.
  effect = nullptr;
  EXPECT_FALSE(RestoreConsoleOutputCodePage());
  EXPECT_EQ(consoleCp, 65001u);
}

TEST_F(CodePages, RestoreReportsACallThatDidNotTakeEffect) {
  SetConsoleOutputCodePage(65001);
  // The call succeeds but leaves the console on 1252 instead of 850, so only reading the page back
  // reveals the failure.
  effect = [](std::uint32_t) { return 1252u; };
  EXPECT_FALSE(RestoreConsoleOutputCodePage());
}

TEST(OutputTextCodePage, EncodesWhatIsWrittenAfterwards) {
  TOutputCapture capture;
  SetOutputTextCodePage(1252);
  Output().Write("caf\xC3\xA9");
  SetOutputTextCodePage(65001);
  Output().Write(" caf\xC3\xA9");
  // The same letter is one byte, E9, in code page 1252 and two bytes, C3 A9, in UTF-8. Text
  // written before the second switch keeps its earlier encoding.
  EXPECT_EQ(capture.Text(), "caf\xE9 caf\xC3\xA9");
}

}  // namespace

namespace {

TEST(ColorMode, AlwaysWritesSequencesWhereAutoWritesNone) {
  // On a terminal Auto writes sequences too, so the first case would not hold.
  if (StdOutIsTerminal()) GTEST_SKIP() << "needs standard output that is not a terminal";
  const std::pair<TColorMode, const char*> cases[] = {
      {TColorMode::Auto, "x"},
      {TColorMode::Always, "{93;49}x{0}"},
      {TColorMode::Never, "x"},
  };
  for (const auto& [mode, shown] : cases) {
    SetColorMode(mode);
    TOutputCapture capture;
    WriteColoredText("x", 14, NoColor);
    EXPECT_EQ(Readable(capture.Text()), shown) << static_cast<int>(mode);
  }
  // The mode outlives the loop, which ends on Never; this takes the stream back to its real
  // console state.
  SetColorMode(TColorMode::Auto);
  EXPECT_FALSE(ConsoleAvailable());
}

}  // namespace

namespace {

TEST(MessageColors, FollowTheConsoleBehindStandardError) {
  struct Case {
    bool stdOutConsole;
    bool stdErrConsole;
    const char* texts;
    const char* messages;
  };
  const Case cases[] = {
      {true, true, "{93;49}listed{0}", "{97;41}error{0}"},
      {false, true, "listed", "{97;41}error{0}"},  // a pipe to the next program, errors on a terminal
      {true, false, "{93;49}listed{0}", "error"},  // errors to a log file
      {false, false, "listed", "error"},
  };
  for (const Case& c : cases) {
    // The two sides are simulated separately, so each row can give one stream a console and the
    // other none. Sequences must appear exactly where the stream's own side has one.
    ScopedConsole out(TOutputTarget::StdOut, c.stdOutConsole);
    ScopedConsole err(TOutputTarget::StdErr, c.stdErrConsole);
    TOutputCapture texts;
    TOutputCapture messages(Messages());
    WriteColoredText("listed", 14, NoColor);
    WriteColoredText("error", TConsoleColors{15, 4}, Messages());
    EXPECT_EQ(Readable(texts.Text()), c.texts) << c.stdOutConsole << c.stdErrConsole;
    EXPECT_EQ(Readable(messages.Text()), c.messages) << c.stdOutConsole << c.stdErrConsole;
    EXPECT_EQ(StdErrIsTerminal(), c.stdErrConsole);
  }
}

TEST(MessageColors, TheColorModeIsSetPerStream) {
  ScopedConsole console(false);
  // With no console behind it, the stream gets sequences measured from 0x07, while Output() keeps
  // its own state and writes plain text.
  SetColorMode(TColorMode::Always, Messages());
  TOutputCapture texts;
  TOutputCapture messages(Messages());
  WriteColoredTextLn("listed", 14, NoColor);
  WriteColoredTextLn("error", 15, 4, Messages());
  EXPECT_EQ(Readable(texts.Text()), Native("listed\r\n"));
  EXPECT_EQ(Readable(messages.Text()), Native("{97;41}error{0}\r\n"));
  SetColorMode(TColorMode::Never, Messages());
  EXPECT_FALSE(ConsoleAvailable(Messages()));
}

TEST(MessageColors, OutOfBandChangesWaitForTheListingOnTheSameConsole) {
  // The Windows console: one screen whose colour both streams change. A
  // message's colour must not reach listing text still held in a buffer.
  std::string screen;
  std::vector<std::pair<std::uint16_t, std::string>> changes;
  // Both streams write into one string, as two handles on one console would share a screen.
  std::string* previousTexts = Output().RedirectTo(&screen);
  std::string* previousMessages = Messages().RedirectTo(&screen);
  {
    ScopedConsole console(true, 0x07, [&](std::uint16_t attr) { changes.emplace_back(attr, screen); });
    // Left without a flush on purpose: the colour change on Messages() has to bring this line out
    // first.
    Output().WriteLn("listed");
    WriteColoredTextLn("error", 15, 4, Messages());
    Output().Write("more");
    Output().Flush();
  }
  Output().RedirectTo(previousTexts);
  Messages().RedirectTo(previousMessages);
  const std::string lb(platform::StdOutLineBreak());
  EXPECT_EQ(screen, "listed" + lb + "error" + lb + "more");
  // Out of band, changes are not merged: text colour 15 and background 4 arrive as two calls, 0x0F
  // and 0x4F, with the same screen content. The restore comes after "error" but before its line
  // break, and "more" is in no entry because it was written last.
  const std::vector<std::pair<std::uint16_t, std::string>> expected = {
      {0x0F, "listed" + lb}, {0x4F, "listed" + lb}, {0x07, "listed" + lb + "error"}};
  EXPECT_EQ(changes, expected);
}

}  // namespace
