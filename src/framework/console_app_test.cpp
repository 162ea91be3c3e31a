/*
 * Checks the texts a console application builds, the stream and colours each one is written with,
 * and how a run is ended. Each test makes its own application from a given command line, and where
 * fixed values matter FillInfo supplies them. Output tests simulate a console or its absence,
 * capture Output() and Messages() separately, and compare both, so that a text on the wrong stream
 * is noticed. Native and Readable bring expected line breaks and captured colour sequences into
 * comparable form.
 */
#include "framework/console_app.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console_testing.h"
#include "console/output.h"
#include "platform/process.h"

namespace {

using console_testing::Native;
using console_testing::Readable;
using console_testing::ScopedConsole;

// An application reading a command line of our own, not the test program's.
TVXConsoleApp MakeApp(TArgv argv = {"prog"}) {
  // The class can be neither copied nor moved, so the object has to be built directly in the
  // return statement; returning a named local would not compile.
  return TVXConsoleApp("TTestApp", TClpCommandLineInput::FromArgv(std::move(argv)));
}

void FillInfo(TVXConsoleApp& app) {
  app.AppName = "Dirscry";
  app.MajorVersion = 1;
  app.MinorVersion = 1;
  // A fixed date keeps the expected texts independent of the day the test runs.
  app.AppDate = platform::EncodeDateTime({2018, 3, 19, 17, 45});
  app.Description = "Finds files.";
  app.Author = "Someone";
  app.HomePage = "https://example.org/";
  app.HelpPage = "https://example.org/help.html";
}

TEST(ConsoleApp, StartsWithItsDefaults) {
  TVXConsoleApp app = MakeApp();
  EXPECT_EQ(app.AppName, "TTestApp");
  EXPECT_FALSE(app.Terminated);
  EXPECT_EQ(app.Bits, 64);
  EXPECT_EQ(app.ErrorColors, (TConsoleColors{15, 4}));
  EXPECT_EQ(app.HintColors, (TConsoleColors{15, 2}));
  EXPECT_EQ(app.TrimmedUsageHint, "Try \"" + app.ExeShortName() + " --help\" for more info.");
  ASSERT_NE(app.CmdLineParser, nullptr);
  ASSERT_NE(app.Logger, nullptr);
  EXPECT_EQ(app.Logger->Count(), 0);
  EXPECT_GT(app.AppDate, platform::EncodeDateTime({2020, 1, 1}));  // "now", not a fixed date
}

TEST(ConsoleApp, ExpandsPlaceholdersInAnyLetterCaseAndInOrder) {
  TVXConsoleApp app = MakeApp();
  FillInfo(app);
  // Taken from the platform so that the expected text holds on each system.
  const std::string os = platform::OSShortName();
  struct Case {
    std::string text, expected;
  };
  // The last case covers what must stay untouched: unknown names, and %AppFullName%, which
  // BannerStr replaces in a step of its own.
  const Case cases[] = {
      {"%AppName%|%APPNAME%|%appname%", "Dirscry|Dirscry|Dirscry"},
      {"%MajorVersion%.%MinorVersion% %Bits%", "1.1 64"},
      {"%OSShort%/%os%", os + "/" + platform::OSName()},
      {"%AppDate%", "2018.03.19"},
      {"a%ENDL%b", "a\r\nb"},
      {"%Author% %HomePage% %HelpPage%", "Someone https://example.org/ https://example.org/help.html"},
      {"%PATH% %AppFullName% %Unknown%", "%PATH% %AppFullName% %Unknown%"},
  };
  for (const Case& c : cases) EXPECT_EQ(app.ExpandPlaceholders(c.text), c.expected) << c.text;

  // A value brings a placeholder in: replaced only when its own step comes later.
  app.Description = "by %AppName% at %HomePage%";
  // The description is inserted after the %AppName% step and before the %HomePage% step, so only
  // the second of its placeholders is replaced.
  EXPECT_EQ(app.ExpandPlaceholders("%Description%"), "by %AppName% at https://example.org/");
}

TEST(ConsoleApp, FullNameAndBanner) {
  TVXConsoleApp app = MakeApp();
  FillInfo(app);
  const std::string fullName =
      std::string("Dirscry 1.1 [") + platform::OSShortName() + " 64-bit] (2018.03.19)";
  EXPECT_EQ(app.AppFullNameStr(), fullName);
  // Uses the default BannerFormat, whose two %ENDL% become the CR LF pairs between the three
  // lines.
  EXPECT_EQ(app.BannerStr(), fullName + "\r\nFinds files.\r\nSomeone, https://example.org/");

  // A template naming itself loses the self-reference for good, without recursion.
  app.AppFullName = "<%AppFullName%%appfullname%%AppName%>";
  // Both spellings of the self-reference are removed, which leaves "<%AppName%>" to expand. The
  // next check shows that the stored template itself has changed.
  EXPECT_EQ(app.AppFullNameStr(), "<Dirscry>");
  EXPECT_EQ(app.AppFullName, "<%AppName%>");
  app.BannerFormat = "[%APPFULLNAME%]";
  EXPECT_EQ(app.BannerStr(), "[<Dirscry>]");
}

TEST(ConsoleApp, DateAndVersionTexts) {
  TVXConsoleApp app = MakeApp();
  // A year of three digits shows that the year is written without leading zeros.
  app.AppDate = platform::EncodeDateTime({987, 1, 2, 23, 59, 59});
  EXPECT_EQ(app.AppDateStr(), "987.01.02");
  app.MajorVersion = 1;
  app.MinorVersion = 1;
  EXPECT_EQ(app.VersionStr(false), "1.1");
  EXPECT_EQ(app.VersionStr(true), "1.1.0.0");
  app.MajorVersion = 10;
  app.MinorVersion = 0;
  // The largest value the 16-bit field can hold comes out as a number in full.
  app.Release = 65535;
  app.Build = 7;
  EXPECT_EQ(app.VersionStr(true), "10.0.65535.7");
}

TEST(ConsoleApp, ProgramNameAndArgumentCount) {
  const std::string own = platform::GetOwnExePath();
  const std::string shortName = MakeApp().ExeShortName();
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix
  // and allows an extension after it. It ties the test to a program file whose name begins with
  // framework_test.
  EXPECT_EQ(shortName.rfind("framework_test", 0), 0u) << shortName;
  EXPECT_EQ(shortName.find_first_of("\\/:"), std::string::npos);
  EXPECT_EQ(own.substr(own.size() - shortName.size()), shortName);

  EXPECT_EQ(MakeApp({"prog"}).ArgCount(), 0);
  // Without even a program name the count is 0 and does not wrap around.
  EXPECT_EQ(MakeApp({}).ArgCount(), 0);
  // An empty argument counts like the others: "a", "" and "-n" make 3.
  EXPECT_EQ(MakeApp({"prog", "a", "", "-n"}).ArgCount(), 3);
  // The quoted program path is one item despite its space, which leaves -h and x.
  TVXConsoleApp fromText("TTestApp", TClpCommandLineInput::FromText("\"C:\\My Tools\\d.exe\" -h x"));
  EXPECT_EQ(fromText.ArgCount(), 2);
}

TEST(ConsoleApp, SectionsComeOutInTheirOwnOrder) {
  // Without a console no colour sequences are written, so the captures hold plain text.
  ScopedConsole noConsole(false);
  TVXConsoleApp app = MakeApp();
  FillInfo(app);
  app.BannerFormat = "B";
  app.Usage = "\r\nU1\r\n\r\nU2\r\n";  // a leading break gives an empty line, a trailing one none
  app.ExtraInfo = "E";
  app.UsageExamples = "";
  app.TrimmedUsageHint = "T";
  TOutputCapture texts;
  TOutputCapture messages(Messages());
  app.DisplaySections(true, true, true, true, true);
  // The hint "T" is here too: DisplaySections sends every chosen section to the stream it is
  // given, by default Output(). The empty examples leave no gap between "E" and "T".
  EXPECT_EQ(texts.Text(), Native("B\r\n\r\nU1\r\n\r\nU2\r\nE\r\nT\r\n"));
  texts.Clear();
  app.DisplaySections(false, false, true, false, true);
  app.DisplayExamples();  // empty: not even an empty line
  app.DisplayBanner();
  EXPECT_EQ(texts.Text(), Native("E\r\nT\r\nB\r\n"));
  EXPECT_EQ(messages.Text(), "");
  texts.Clear();
  // A command-line error's usage and hint are messages.
  app.DisplaySections(false, true, false, false, true, Messages());
  app.DisplayTrimmedUsageHint();
  // The first "T" comes from DisplaySections and the second from DisplayTrimmedUsageHint, which
  // picks Messages() by itself.
  EXPECT_EQ(messages.Text(), Native("\r\nU1\r\n\r\nU2\r\nT\r\nT\r\n"));
  EXPECT_EQ(texts.Text(), "");
}

TEST(ConsoleApp, TaggedLinesAreColouredAndOthersWrittenAsTheyAre) {
  ScopedConsole console(true, 0x07);
  TVXConsoleApp app = MakeApp();
  app.TrimmedUsageHint = "\r\nTry <color=yellow>prog --help</color> for more info.";
  app.Usage = "a <COLOR=red>b</COLOR>";  // not a tag: capital letters
  TOutputCapture texts;
  TOutputCapture messages(Messages());
  app.DisplayTrimmedUsageHint();
  app.DisplayUsage();
  // The tag becomes 93, bright yellow text, with 49, the default background, and its end becomes a
  // reset. The leading line break of the hint gives an empty line without colours.
  EXPECT_EQ(Readable(messages.Text()), Native("\r\nTry {93;49}prog --help{0} for more info.\r\n"));
  EXPECT_EQ(Readable(texts.Text()), Native("a <COLOR=red>b</COLOR>\r\n"));
}

TEST(ConsoleApp, ErrorAndHintLinesAreMessagesColouredUpToTheirEnd) {
  ScopedConsole console(true, 0x07);
  TVXConsoleApp app = MakeApp();
  TOutputCapture texts;
  TOutputCapture messages(Messages());
  app.DisplayError("first\r\nsecond <color=red>x</color>");
  app.DisplayHint("hint");
  app.DisplayError("");
  // The colours {15, 4} appear as 97;41 and {15, 2} as 97;42. The reset stands before each line
  // break, the tag in the message stays literal, and the empty error adds nothing.
  EXPECT_EQ(Readable(messages.Text()),
            Native("{97;41}first{0}\r\n{97;41}second <color=red>x</color>{0}\r\n{97;42}hint{0}\r\n"));
  EXPECT_EQ(texts.Text(), "");
}

TEST(ConsoleApp, ErrorOnStandardErrorWithoutAConsoleIsPlainText) {
  // Standard output is a console, standard error is not: the error's
  // colours follow standard error.
  ScopedConsole console(true, 0x07);
  // Has to follow the line above, as it overrides that setting for standard error alone.
  SimulateConsoleForTesting(TOutputTarget::StdErr, false);
  TVXConsoleApp app = MakeApp();
  TOutputCapture messages(Messages());
  app.DisplayError("bad\r\nworse");
  EXPECT_EQ(messages.Text(), Native("bad\r\nworse\r\n"));
}

TEST(ConsoleApp, TerminateSetsTheFlagThenCallsTheHookOnce) {
  TVXConsoleApp quiet = MakeApp();
  // With no hook set the call must be skipped, because calling an empty std::function throws.
  quiet.Terminate();
  EXPECT_TRUE(quiet.Terminated);

  TVXConsoleApp app = MakeApp();
  int calls = 0;
  bool terminatedInHook = false;
  app.OnExit = [&] {
    ++calls;
    // Recording the flag inside the hook proves the order; checking it afterwards would not.
    terminatedInHook = app.Terminated;
  };
  app.Terminate();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(terminatedInHook);
}

}  // namespace
