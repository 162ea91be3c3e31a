/*
 * Tests option processing from a command line to its outcome: an early ending, a usage error, or
 * parameters ready for a run. Process drives a fresh application through Init, RegisterOptions,
 * Parse and ProcessOptions with both output streams captured, and hands back the application, the
 * two texts and the exit code. Table-driven tests compare these for many command lines, while the
 * life cycle tests use the application directly to check its exit hook and the information Init
 * stores.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "console/console_testing.h"
#include "console/output.h"
#include "console/output_routing.h"
#include "platform/command_line.h"

namespace {

using console_testing::ScopedConsole;

// Every piece between line breaks, the one after the last break included.
std::vector<std::string> Lines(const std::string& text) {
  // Starting with one empty line keeps back() valid and makes a final break count: "a\n" gives "a"
  // and "", and an empty text gives one empty line, so front() and back() work on every result.
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n')
      lines.emplace_back();
    else
      lines.back() += c;
  }
  return lines;
}

// Drops a carriage return only when a line feed follows it; a lone one stays in the text and would
// show up in a comparison.
std::string WithLfBreaks(const std::string& text) {
  std::string lf;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lf += text[i];
  return lf;
}

// One run up to the end of option processing, on a command line of our own.
struct Outcome {
  std::unique_ptr<TApp> app;
  std::string out;  // Output(), LF line breaks on every target
  std::string err;  // Messages(), the same
  // Neither 0 nor 2, the codes the tests expect, until Process stores the real one.
  int code = -1;
  // The leading :: is needed because the member of the same name hides the free function.
  std::vector<std::string> Lines() const { return ::Lines(out); }
  std::vector<std::string> ErrLines() const { return ::Lines(err); }
};

// The steps must run in this order, since parsing needs the registered options and ProcessOptions
// reads what the parser found. The captures are set up before Init, so whatever any step writes is
// caught.
Outcome Process(std::vector<std::string> args) {
  ScopedConsole noConsole(false);
  // The program name takes the place of argument 0, so the positions in error messages count from
  // 1 for the first argument of a test case.
  args.insert(args.begin(), "dirscry");
  Outcome result;
  result.app = std::make_unique<TApp>(TClpCommandLineInput::FromArgv(args));
  TOutputCapture texts;
  TOutputCapture messages(Messages());
  result.app->Init();
  result.app->RegisterOptions();
  result.app->CmdLineParser->Parse();
  result.app->ProcessOptions();
  result.out = WithLfBreaks(texts.Text());
  result.err = WithLfBreaks(messages.Text());
  result.code = result.app->ExitCode();
  // Routed for this command line; the next one routes anew.
  RouteOutput(TStdOutContent::Everything, TColorMode::Auto);
  return result;
}

// Asks the application for its own name line, so the tests don't repeat that text. Init has to run
// first, because it stores the information the name is made of.
std::string BannerLine() {
  TApp app(TClpCommandLineInput::FromArgv({"dirscry"}));
  app.Init();
  return app.AppFullNameStr();
}

// The first case gives several endings and a bad value together, and the short version wins over
// all of them. Full help wins over the banner, and either wins over invalid options, so all cases
// exit with 0 and write no message.
TEST(ProcessOptions, EarlyEndingsInTheirOrderOfPrecedence) {
  const std::string banner = BannerLine();
  struct Case {
    std::vector<std::string> args;
    std::string firstLine;  // of the output
    bool fullHelp;          // the options list follows
  };
  const Case cases[] = {
      {{"-vs", "-h", "-V", "-x", "-lm=abc", "*.exe"}, "1.1", false},
      {{"--version-short"}, "1.1", false},
      {{}, banner, true},
      {{"-V", "-h"}, banner, true},
      {{"--help", "-of=x", "-q"}, banner, true},
      {{"-?"}, banner, true},
      {{platform::SlashStartsOptions() ? "/h" : "-h"}, banner, true},
      {{"-V", "-lm=abc", "-nope"}, banner, false},
      {{"--version"}, banner, false},
  };
  for (const Case& c : cases) {
    const std::string shown = ::testing::PrintToString(c.args);
    Outcome r = Process(c.args);
    EXPECT_TRUE(r.app->Terminated) << shown;
    EXPECT_EQ(r.code, 0) << shown;
    EXPECT_EQ(r.Lines().front(), c.firstLine) << shown;
    // Compared with fullHelp in both directions, so a banner that also printed the options list
    // would fail as well.
    EXPECT_EQ(r.out.find("Main options:") != std::string::npos, c.fullHelp) << shown;
    EXPECT_EQ(r.err, "") << shown;
  }
  // The short version has no line break at all.
  EXPECT_EQ(Process({"-vs"}).out, "1.1");
  // The banner alone is three lines.
  EXPECT_EQ(Process({"-V"}).Lines().size(), 4u);  // three lines and the final break
}

// The expected standard error is the message lines, an empty line, the usage, an empty line, the
// hint and a final break. The checks count from the front for the message and from the back for
// the hint, so the usage may change its length.
TEST(ProcessOptions, EveryErrorIsFollowedByTheUsageAndTheHintOnStandardError) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> message;
  };
  // Each case lists the whole message. Both parse errors are reported together, but of several bad
  // values only the first is: "-hb=x" is named and "-hc=y" is not.
  const Case cases[] = {
      {{"-y", "-lm"},
       {"y - Unregistered option  (Position: 1)", "lm - Option requires value  (Position: 2)"}},
      {{"-n=1", "a"}, {"n - Option does not accept value  (Position: 1)"}},
      {{"--c", "a"}, {"c - Unregistered option  (Position: 1)"}},
      {{"-of=x", "a"}, {"Invalid value for output format: x", "Valid values: s, Simple, l, Long, f, Full"}},
      {{"-lm=-1", "a"},
       {"Invalid value for \"--limit\" option: -1", "The number of files must be non-negative integer."}},
      {{"-lm", "f99999999999", "a"},
       {"Invalid value for \"--limit\" option: f99999999999", "Invalid or too large number: 99999999999"}},
      {{"-lm=first", "a"}, {"Invalid value for \"--limit\" option: first"}},
      {{"-cs=yes", "a"}, {"Invalid value for option \"-cs\": yes", "Expected: 1 or 0"}},
      {{"-err=", "a"}, {"Invalid value for option \"-err\": ", "Expected: 1 or 0"}},
      {{"-sb=xyz", "a"},
       {"Invalid value for \"-sb\" option: xyz",
        "Available values: \"name\", \"size\", \"dc\", \"dw\", \"da\"."}},
      {{"-sd=up", "a"},
       {"Invalid value for \"-sd\" option: up",
        "Expected: \"a\" or \"ascending\" or \"d\" or \"descending\"."}},
      {{"-husc=2", "a"}, {"Invalid value for option \"-husc\": 2", "Expected: 1 or 0"}},
      {{"-he=1", "-hd=0", "-hb=x", "-hc=y", "a"}, {"Invalid value for option \"-hb\": x", "Expected: 1 or 0"}},
      {{"-hp=on", "a"}, {"Invalid value for option \"-hp\": on", "Expected: 1 or 0"}},
      {{"-n", "-u"}, {"You must provide at least one file name/mask."}},
      {{"-of=l", "-cs=1", "-sb", "--", }, {"You must provide at least one file name/mask."}},
      // A separator can never match a name, whichever way the name is given.
      {{"ls", "bin/ls", "-n"},
       {"A file name/mask cannot hold a directory separator: bin/ls",
        "Give the name alone; the directories come from PATH."}},
      {{"--", "./tool"},
       {"A file name/mask cannot hold a directory separator: ./tool",
        "Give the name alone; the directories come from PATH."}},
      {{"-ld", "\"/usr/bin/*\""},
       {"A file name/mask cannot hold a directory separator: /usr/bin/*",
        "Give the name alone; the directories come from PATH."}},
  };
  for (const Case& c : cases) {
    const std::string shown = ::testing::PrintToString(c.args);
    Outcome r = Process(c.args);
    EXPECT_TRUE(r.app->Terminated) << shown;
    EXPECT_EQ(r.code, 2) << shown;
    // Standard output stays empty for the next program of a pipe.
    EXPECT_EQ(r.out, "") << shown;
    std::vector<std::string> lines = r.ErrLines();
    // An assertion that ends the test, because the iterators and the indexes from either end below
    // would leave the vector on a shorter output. A two-line message needs at least 12 lines to
    // pass.
    ASSERT_GT(lines.size(), c.message.size() + 9) << shown << "\n" << r.err;
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + c.message.size()), c.message)
        << shown;
    EXPECT_EQ(lines[c.message.size()], "") << shown;
    // rfind with position 0 can match only at the very start, so a result of 0 means that the line
    // begins with this text.
    EXPECT_EQ(lines[c.message.size() + 1].rfind("Usage: " + r.app->ExeShortName() + " FILES [-c]", 0), 0u)
        << shown;
    // ... the usage's last line, an empty line, the hint, the final line break.
    EXPECT_EQ(lines[lines.size() - 4].rfind("indicates the end of parsing options", 0), 0u) << shown;
    EXPECT_EQ(lines[lines.size() - 3], "") << shown;
    EXPECT_EQ(lines[lines.size() - 2], "Try " + r.app->ExeShortName() + " --help for more info.")
        << shown;
    EXPECT_EQ(lines.back(), "") << shown;
  }
}

// What the fields come to is cli/read_params_test.cpp's concern; here, that
// a run's parameters and masks reach AppParams and nothing is written.
TEST(ProcessOptions, TheParametersReadBecomeAppParams) {
  // The quotes around the last argument are part of it; the mask is expected without them and with
  // its blank kept.
  Outcome r = Process({"m", "-n", "-cs=1", "-sb=size", "\"b c\""});
  ASSERT_FALSE(r.app->Terminated) << r.err;
  const TAppParams& p = r.app->AppParams;
  EXPECT_TRUE(p.ShowFileNumbers && p.CaseSensitive);
  EXPECT_EQ(p.SortBy, sbSize);
  EXPECT_EQ(p.Masks->ToArray(), (std::vector<std::string>{"m", "b c"}));
  ASSERT_NE(p.Dirs, nullptr);
  EXPECT_EQ(r.out + r.err, "");
  EXPECT_EQ(r.code, 0);

  // Listing directories needs no mask, so the missing-mask error must not appear here.
  Outcome listDirs = Process({"-ld", "-n"});
  EXPECT_FALSE(listDirs.app->Terminated) << listDirs.out;
  EXPECT_TRUE(listDirs.app->AppParams.ListDirs);
  EXPECT_EQ(listDirs.app->AppParams.Masks->Count(), 0);
}

TEST(ProcessOptions, HintsAreMessagesWrittenFirstAndDoNotEndTheRun) {
  const std::string hint =
      "Hint: Option \"-sd\" will not be used. Not specified column to sort in the \"-sb\" "
      "option.";
  // A direction without a column is a hint, and the run goes on.
  Outcome hinted = Process({"a", "-sd=d"});
  // A hint must leave the exit code at 0 and standard output empty, and the direction is stored
  // even though no column uses it.
  EXPECT_FALSE(hinted.app->Terminated);
  EXPECT_EQ(hinted.code, 0);
  EXPECT_EQ(hinted.err, hint + "\n");
  EXPECT_EQ(hinted.out, "");
  EXPECT_EQ(hinted.app->AppParams.SortDirection, sdDescending);
  // With a column to sort by, the same option gives no hint.
  EXPECT_EQ(Process({"a", "-sb=size", "-sd=a"}).err, "");

  // A later bad value still ends the run, after the hint.
  Outcome failed = Process({"a", "-sd=d", "-he=x"});
  EXPECT_TRUE(failed.app->Terminated);
  EXPECT_EQ(failed.code, 2);
  const std::vector<std::string> lines = failed.ErrLines();
  // Guards begin() + 3 below; the hint takes the first line and the two-line error follows it
  // directly.
  ASSERT_GT(lines.size(), 3u) << failed.err;
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
            (std::vector<std::string>{hint, "Invalid value for option \"-he\": x",
                                      "Expected: 1 or 0"}));
}

// Replaces the exit hook with one that counts its calls and runs Done, then lets a bad option
// value end the run from inside Run.
TEST(AppLifeCycle, AnEarlyEndingRunsDoneOnceThroughTheExitHook) {
  ScopedConsole noConsole(false);
  TOutputCapture capture;
  TApp app(TClpCommandLineInput::FromArgv({"dirscry", "-of=bad", "a"}));
  int hookCalls = 0;
  app.OnExit = [&] {
    ++hookCalls;
    app.Done();
  };
  app.Init();
  // Shows that Init created the list, so the null pointer after the run is the work of Done.
  ASSERT_NE(app.AppParams.Masks, nullptr);
  app.Run();
  EXPECT_TRUE(app.Terminated);
  EXPECT_EQ(hookCalls, 1);
  EXPECT_EQ(app.AppParams.Masks, nullptr);
  EXPECT_EQ(app.AppParams.Dirs, nullptr);
  app.Done();  // a second call does nothing
  EXPECT_EQ(app.AppParams.Masks, nullptr);
}

TEST(AppLifeCycle, InitStoresTheApplicationInformation) {
  TApp app(TClpCommandLineInput::FromArgv({"dirscry"}));
  // Before Init the name is a default; the change to the real one shows that Init stores it.
  EXPECT_EQ(app.AppName, "TApp");
  app.Init();
  EXPECT_EQ(app.AppName, "Dirscry");
  EXPECT_EQ(app.VersionStr(false), "1.1");
  EXPECT_EQ(app.AppDateStr(), "2018.03.19");
  // The help page is the home page with a file name appended, which works only while the home page
  // ends in a slash, as the next check requires.
  EXPECT_EQ(app.HelpPage, app.HomePage + "help.html");
  EXPECT_EQ(app.HomePage.back(), '/');
  // The colour tags are markup: the error test above sees this hint without them, after an empty
  // line.
  EXPECT_EQ(app.TrimmedUsageHint,
            "\r\nTry <color=yellow>" + app.ExeShortName() + " --help</color> for more info.");
  // Two breaks make three lines, the number the banner test counts before the final break.
  EXPECT_EQ(app.BannerStr(),
            app.AppFullNameStr() +
                "\r\nSearches for files in the directories specified in the %PATH% environment "
                "variable.\r\n" + app.Author + ", " + app.HomePage);
}

}  // namespace
