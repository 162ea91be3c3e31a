/*
 * Runs whole command lines through the parser, the option table and ReadParams, and compares the
 * outcome with literal tables. Most tests go through Read, which prepends a program name,
 * registers the options, parses, and hands a fresh set of defaults to ReadParams. The tables pin
 * down which request, error or hint wins when several are present. Other tests follow values into
 * the TAppParams fields and masks into their list, and the last one compares help texts taken
 * straight from the option table.
 */
#include "cli/read_params.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/option_table.h"
#include "platform/command_line.h"
#include "platform/process.h"

namespace cli {
namespace {

const char* const kSortHint =
    "Hint: Option \"-sd\" will not be used. Not specified column to sort in the \"-sb\" option.";

// ReadMasks dereferences Masks without a test, so the list must exist before ReadParams is called.
// Each call builds new lists, so nothing one command line adds is seen by the next.
TAppParams Defaults() {
  TAppParams params;
  params.Masks = std::make_unique<TVXStrList>();
  params.Dirs = std::make_unique<TVXStrList>();
  return params;
}

// The command line (without the program's name) parsed against the option
// table and read.
ReadOutcome Read(std::vector<std::string> args) {
  // Counted before the program's name goes in: Read({}) gives 0, which is what makes ReadParams
  // treat the line as empty and ask for the help.
  const auto argCount = static_cast<std::int32_t>(args.size());
  args.insert(args.begin(), "dirscry");
  TVXCmdLineParser clp(TClpCommandLineInput::FromArgv(args));
  // Registration must come before Parse, which reports an option it does not know as an error.
  // These defaults are separate from the ones handed to ReadParams below.
  RegisterAppOptions(clp, Defaults(), "dirscry");
  clp.Parse();
  return ReadParams(clp, argCount, Defaults());
}

TEST(ReadParams, RequestsInTheirOrderOfPrecedence) {
  struct Case {
    std::vector<std::string> args;
    Ending ending;
    std::string value;
  };
  // The winner does not depend on position: -vs beats -h and -V, -h beats -V even when typed after
  // it, and -V beats --home. The unregistered -nope and -y change nothing for them, as ReadParams
  // applies FirstEndings before it looks at the parser's errors. The empty row gives no option at
  // all and gets the help through EmptyCommandLine. The value of --generate comes back with its
  // blanks and case, and an unknown kind passes too, because it is not checked during the reading.
  const Case cases[] = {
      {{}, Ending::kHelp, ""},
      {{"-vs", "-h", "-V", "-x", "-lm=abc", "*.exe"}, Ending::kVersionShort, ""},
      {{"--version-short", "-nope"}, Ending::kVersionShort, ""},
      {{"-V", "-h"}, Ending::kHelp, ""},
      {{"--help", "-of=x", "-q"}, Ending::kHelp, ""},
      {{"-?", "--home"}, Ending::kHelp, ""},
      {{platform::SlashStartsOptions() ? "/h" : "-h"}, Ending::kHelp, ""},
      // Bad values and the output options' errors wait for the requests.
      {{"-h", "--color=x", "--json", "-0"}, Ending::kHelp, ""},
      {{"-V", "-lm=abc", "-nope"}, Ending::kBanner, ""},
      {{"--version", "--home"}, Ending::kBanner, ""},
      {{"-hh", "--home", "-y"}, Ending::kHomePage, ""},
      {{"--help-online", "-y"}, Ending::kHelpPage, ""},
      // --generate is honoured only on a sound command line, but before the
      // values are looked at.
      {{"--generate=man", "-of=x", "-lm=y"}, Ending::kGenerate, "man"},
      {{"--generate", " Complete-Bash "}, Ending::kGenerate, " Complete-Bash "},
      {{"--generate=nonsense"}, Ending::kGenerate, "nonsense"},
  };
  for (const Case& c : cases) {
    const std::string shown = ::testing::PrintToString(c.args);
    const ReadOutcome r = Read(c.args);
    // The kind must be settled first: Ends starts as kHelp, so a run or a usage error would
    // otherwise pass the check of the help rows.
    ASSERT_EQ(r.Kind, ReadKind::kEnding) << shown << " " << r.Message;
    EXPECT_EQ(r.Ends, c.ending) << shown;
    EXPECT_EQ(r.Value, c.value) << shown;
    EXPECT_TRUE(r.Hints.empty()) << shown;
  }
}

TEST(ReadParams, TheFirstErrorInTheReadingOrderIsTheOneReported) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::string expected01 = "\r\nExpected: 1 or 0";
  // Among the values the rows drop one winner after another: -of wins over -lm and -cs, then -lm
  // over -j, -j over -cs, -cs over -err, -err over -sb, and -sb over -sd. Positions count from 1
  // after the program's name, so -y behind --color=x is at 2. With --check, "--sums" is named
  // rather than "--crc" because kNotWithCheck lists it first, and "b" because it is the first
  // mask. "--sums=gnu --sha1" fails on the missing mask, since ReadMasks runs before
  // CombinationError.
  const Case cases[] = {
      // The parser's errors come first, then those of the output options...
      {{"--color=x", "-y", "a"}, "y - Unregistered option  (Position: 2)"},
      {{"--generate=man", "-y"}, "y - Unregistered option  (Position: 2)"},
      {{"-of=x", "--color=x", "--json", "-0", "a"},
       "Invalid value for \"--color\" option: x\r\nExpected: \"auto\", \"always\" or \"never\"."},
      {{"-0", "--json", "--generate=man"},
       "The options \"--json\" and \"-0\" cannot be used together."},
      // ... then the values, in their own order whatever the command line's.
      {{"-cs=x", "-lm=x", "-of=x", "a"},
       "Invalid value for output format: x\r\nValid values: s, Simple, l, Long, f, Full"},
      {{"-cs=x", "-j=0", "-lm=x", "a"}, "Invalid value for \"--limit\" option: x"},
      {{"-cs=x", "-j=0", "a"},
       "Invalid value for \"--jobs\" option: 0\r\nExpected: a whole number from 1 to 1024."},
      {{"-err=y", "-cs=x", "a"}, "Invalid value for option \"-cs\": x" + expected01},
      {{"-sd=x", "-sb=q", "-err=y", "a"}, "Invalid value for option \"-err\": y" + expected01},
      {{"-sd=x", "-sb=q", "a"},
       "Invalid value for \"-sb\" option: q\r\nAvailable values: \"name\", \"size\", \"dc\", "
       "\"dw\", \"da\"."},
      {{"-he=x", "-husc=2", "a"}, "Invalid value for option \"-husc\": 2" + expected01},
      {{"-hp=x", "-hb=y", "a"}, "Invalid value for option \"-hb\": y" + expected01},
      {{"--depth=x", "--dir=", "--var=A=B", "a"},
       "Invalid value for \"--var\" option: A=B\r\nExpected: the name of an environment variable"},
      {{"--depth=x", "--dir=a", "--dir= ", "a"},
       "Invalid value for \"--dir\" option:  \r\nExpected: the name of a directory"},
      {{"--depth=70000", "a"},
       "Invalid value for \"--depth\" option: 70000\r\nExpected: a whole number from 0 to 65535"},
      // The masks are looked at last.
      {{"a/b", "-cs=x"}, "Invalid value for option \"-cs\": x" + expected01},
      {{"a", "bin/ls"},
       "A file name/mask cannot hold a directory separator: bin/ls\r\nGive the name alone; the "
       "directories come from PATH."},
      {{"-n", "-u"}, "You must provide at least one file name/mask."},
      // The options that clash with others are looked at once everything is read.
      {{"-sb=q", "--sums=gnu", "a"},
       "Invalid value for \"-sb\" option: q\r\nAvailable values: \"name\", \"size\", \"dc\", "
       "\"dw\", \"da\"."},
      {{"--sums=gnu", "--sha1"}, "You must provide at least one file name/mask."},
      {{"--sums=gnu", "a"},
       "The option \"--sums=gnu\" needs exactly one of \"--md5\", \"--sha1\" and \"--sha2\"."
       "\r\nA GNU line does not name its digest; \"--sums=bsd\" writes several, CRC32 too."},
      {{"--check=s", "--sums=bsd", "--crc"},
       "The options \"--check\" and \"--sums\" cannot be used together.\r\nThe checksum files "
       "say which files to verify, with which digests (a baseline, what to search)."},
      {{"--check=s", "-c"}, "The options \"--check\" and \"-c\" cannot be used together."
       "\r\nThe checksum files say which files to verify, with which digests (a baseline, what "
       "to search)."},
      {{"--check=s", "b", "a"},
       "The option \"--check\" takes no file name/mask: b\r\nThe checksum files name the files "
       "to verify."},
      {{"--path-check", "--sums=bsd", "--md5"},
       "The options \"--sums\" and \"--path-check\" cannot be used together."},
  };
  for (const Case& c : cases) {
    const std::string shown = ::testing::PrintToString(c.args);
    const ReadOutcome r = Read(c.args);
    ASSERT_EQ(r.Kind, ReadKind::kUsageError) << shown;
    EXPECT_EQ(r.Message, c.message) << shown;
    // The literal 2 pins the exit code itself, so a changed kUsageErrorExitCode shows up here.
    EXPECT_EQ(r.ExitCode, 2) << shown;
  }
}

TEST(ReadParams, TheSortHintIsKeptUpToTheFirstError) {
  struct Case {
    std::vector<std::string> args;
    ReadKind kind;
    std::vector<std::string> hints;
  };
  // ApplyInOrder stores an option's hint before it looks at that option's error, and stops at the
  // first error, so the hint is there only if -sd was reached. -sb=none counts as no column. The
  // last row fails in ReadMasks, after the values were read, and so keeps its hint.
  const Case cases[] = {
      {{"a", "-sd=d"}, ReadKind::kRun, {kSortHint}},
      {{"a", "-sd=d", "-sb=size"}, ReadKind::kRun, {}},
      {{"a", "-sd=d", "-sb=none"}, ReadKind::kRun, {kSortHint}},
      {{"a", "-he=x", "-sd=d"}, ReadKind::kUsageError, {kSortHint}},  // -he is read after -sd
      {{"a", "-cs=x", "-sd=d"}, ReadKind::kUsageError, {}},           // -cs before
      {{"-sd=d"}, ReadKind::kUsageError, {kSortHint}},                 // no mask
  };
  for (const Case& c : cases) {
    const std::string shown = ::testing::PrintToString(c.args);
    const ReadOutcome r = Read(c.args);
    EXPECT_EQ(r.Kind, c.kind) << shown << " " << r.Message;
    EXPECT_EQ(r.Hints, c.hints) << shown;
  }
}

TEST(ReadParams, TheOutputOptionsAreReadWhateverTheCommandLineComesTo) {
  struct Case {
    std::vector<std::string> args;
    ReadKind kind;
    TStdOutContent content;
    TListingFormat format;
    TColorMode colors;
  };
  using C = TStdOutContent;
  // -0 with --json leaves lfJson in the parameters, and so does --json with --sums=gnu. --sums=x
  // is an error, yet it sets lfGnuSums, which is enough for StdOutContentOf to answer DataOnly. -q
  // alters the routing and not the format: "-0 -q" keeps lfPrint0 with Nothing. With --check,
  // CheckFiles is tested before Quiet, hence DataOnly.
  const Case cases[] = {
      {{"a"}, ReadKind::kRun, C::Everything, lfText, TColorMode::Auto},
      {{"a", "--json", "--color=always"}, ReadKind::kRun, C::DataOnly, lfJson, TColorMode::Always},
      {{"a", "-0"}, ReadKind::kRun, C::DataOnly, lfPrint0, TColorMode::Auto},
      {{"a", "-0", "-q"}, ReadKind::kRun, C::Nothing, lfPrint0, TColorMode::Auto},
      {{"-h", "-q", "--color=never"}, ReadKind::kEnding, C::Nothing, lfText, TColorMode::Never},
      {{"-y", "--color=never"}, ReadKind::kUsageError, C::Everything, lfText, TColorMode::Never},
      {{"a", "--json", "-of=x"}, ReadKind::kUsageError, C::DataOnly, lfJson, TColorMode::Auto},
      // Both ask for data alone, even when they clash.
      {{"a", "-0", "--json"}, ReadKind::kUsageError, C::DataOnly, lfJson, TColorMode::Auto},
      {{"a", "--color=x", "--color=never"}, ReadKind::kRun, C::Everything, lfText,
       TColorMode::Never},  // the last value counts
      {{"a", "--sums=BSD", "--md5"}, ReadKind::kRun, C::DataOnly, lfBsdSums, TColorMode::Auto},
      {{"a", "--sums=gnu", "--md5", "-q"}, ReadKind::kRun, C::Nothing, lfGnuSums, TColorMode::Auto},
      {{"a", "--sums=x"}, ReadKind::kUsageError, C::DataOnly, lfGnuSums, TColorMode::Auto},
      {{"a", "--json", "--sums=gnu"}, ReadKind::kUsageError, C::DataOnly, lfJson, TColorMode::Auto},
      // The verdicts of --check are its data: -q keeps the failures there.
      {{"--check=s.txt"}, ReadKind::kRun, C::DataOnly, lfText, TColorMode::Auto},
      {{"--check=s.txt", "-q", "--json"}, ReadKind::kRun, C::DataOnly, lfJson, TColorMode::Auto},
  };
  for (const Case& c : cases) {
    const std::string shown = ::testing::PrintToString(c.args);
    const ReadOutcome r = Read(c.args);
    // The checks go on after a mismatch here, since the output fields are filled in for a run, a
    // request and a usage error alike.
    EXPECT_EQ(r.Kind, c.kind) << shown << " " << r.Message;
    EXPECT_EQ(r.StdOutContent, c.content) << shown;
    EXPECT_EQ(r.Params.ListingFormat, c.format) << shown;
    EXPECT_EQ(r.Params.ColorMode, c.colors) << shown;
  }
}

TEST(ReadParams, ColumnSwitchesAndOutputFormatsOnlySwitchOn) {
  struct Case {
    std::vector<std::string> args;
    // numbers, bytes, size, write, creation, attrs, version, access, summary
    std::vector<bool> shown;
  };
  // "Long" arrives as a separate argument and " FULL " with blanks around it; case and blanks make
  // no difference. "-of=s" sets none of the fields, the same result as giving no option. The long
  // format leaves the creation, version and access columns off, while the full one turns
  // everything on.
  const Case cases[] = {
      {{"a"}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {{"a", "-of=s"}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {{"a", "-of", "Long", "-s"}, {1, 1, 1, 1, 0, 1, 0, 0, 1}},
      {{"a", "-l", "-of=f"}, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {{"a", "--out-format= FULL "}, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {{"a", "-S", "-dc", "-da"}, {0, 0, 1, 0, 1, 0, 0, 1, 0}},
      {{"a", "-n", "-a", "-dw", "-vi", "-u"}, {1, 0, 0, 1, 0, 1, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    const std::string shown = ::testing::PrintToString(c.args);
    const ReadOutcome r = Read(c.args);
    ASSERT_EQ(r.Kind, ReadKind::kRun) << shown << r.Message;
    const TAppParams& p = r.Params;
    // The order must follow the column list in Case above, because the two vectors are compared
    // position by position.
    const std::vector<bool> got = {p.ShowFileNumbers,      p.ShowFileSizeBytes,
                                   p.ShowFileSize,         p.ShowFileLastWriteTime,
                                   p.ShowFileCreationTime, p.ShowFileAttrs,
                                   p.ShowVersionInfo,      p.ShowFileLastAccessTime,
                                   p.ShowSummary};
    EXPECT_EQ(got, c.shown) << shown;
  }
}

// The mask is needed to get a run: an empty command line would end in the help instead.
TEST(ReadParams, DefaultsStayWhenNothingIsGiven) {
  const ReadOutcome r = Read({"x"});
  ASSERT_EQ(r.Kind, ReadKind::kRun);
  const TAppParams& p = r.Params;
  EXPECT_EQ(p.LimitMode, lmNone);
  EXPECT_EQ(p.SortBy, sbNone);
  EXPECT_EQ(p.SortDirection, sdAscending);
  EXPECT_EQ(p.ListSeparator, " | ");
  EXPECT_EQ(p.DateTimeSeparator, " - ");
  EXPECT_FALSE(p.CaseSensitive);
  EXPECT_TRUE(p.ShowErrors);
  EXPECT_TRUE(p.HighlightExe && p.HighlightDll && p.HighlightBat && p.HighlightCmd &&
              p.HighlightBpl);
  EXPECT_FALSE(p.HighlightStrCaseSensitive);
  EXPECT_FALSE(p.SearchCurrentDir || p.ListDirs || p.CalcCrc32 || p.CalcMd5 || p.CalcSha1 ||
               p.CalcSha2 || p.CommandsOnly || p.ShowConflicts || p.CheckPath || p.Quiet);
  // 0 lies outside the 1 to 1024 that -j accepts, so it can only mean that no count was given. The
  // 0 of RecurseDepth below can also come from --depth=0.
  EXPECT_EQ(p.Jobs, 0);
  EXPECT_EQ(p.DirsVarName, "PATH");
  EXPECT_TRUE(p.GivenDirs.empty());
  EXPECT_EQ(p.RecurseDepth, 0);
  EXPECT_TRUE(r.Hints.empty());
}

TEST(ReadParams, ValuesReachTheirFields) {
  // Values are given both after "=" and as the next argument. Quotes protect blanks: the quoted
  // list separator keeps its trailing blank, while the unquoted " LIB " and " b " are trimmed.
  // --dir comes twice and adds to a list rather than replacing the first directory.
  const ReadOutcome r =
      Read({"m", "-lm", "last 5", "-sl=\", \"", "-sdt", "T", "-cs=1", "-err=0", "-sb=dw", "-sd=D",
            "-c", "--crc", "--md5", "--sha1", "--sha2", "-hus=ab", "--highlight-str2", "\"c d\"",
            "-husc", "-hn", "-he=1", "-hp=1", "-j", " 3 ", "-x", "--conflicts", "--var= LIB ",
            "--dir", " b ", "--dir=\"c d\"", "--depth=7", "-q"});
  ASSERT_EQ(r.Kind, ReadKind::kRun) << r.Message;
  const TAppParams& p = r.Params;
  EXPECT_EQ(p.LimitMode, lmLast);
  EXPECT_EQ(p.LimitCount, 5);
  EXPECT_EQ(p.ListSeparator, ", ");
  EXPECT_EQ(p.DateTimeSeparator, "T");
  EXPECT_TRUE(p.CaseSensitive);
  EXPECT_FALSE(p.ShowErrors);
  EXPECT_EQ(p.SortBy, sbLastWriteTime);
  EXPECT_EQ(p.SortDirection, sdDescending);
  EXPECT_TRUE(p.SearchCurrentDir && p.CalcCrc32 && p.CalcMd5 && p.CalcSha1 && p.CalcSha2);
  EXPECT_FALSE(p.ListDirs);
  EXPECT_EQ(p.HighlightStr, "ab");
  EXPECT_EQ(p.HighlightStr2, "c d");
  EXPECT_TRUE(p.HighlightStrCaseSensitive);
  // -hn first switches all off, then -he and -hp switch two back on.
  EXPECT_EQ((std::vector<bool>{p.HighlightExe, p.HighlightDll, p.HighlightBat, p.HighlightCmd,
                               p.HighlightBpl}),
            (std::vector<bool>{true, false, false, false, true}));
  EXPECT_EQ(p.Jobs, 3);
  EXPECT_TRUE(p.CommandsOnly && p.ShowConflicts && p.Quiet);
  EXPECT_EQ(p.DirsVarName, "LIB");
  EXPECT_EQ(p.GivenDirs, (std::vector<std::string>{"b", "c d"}));
  EXPECT_EQ(p.RecurseDepth, 7);
  EXPECT_EQ(r.StdOutContent, TStdOutContent::Nothing);
}

TEST(ReadParams, SortColumnWithoutAValueIsTheName) {
  // The default is sbNone, so sbName can only come from the bare -sb.
  EXPECT_EQ(Read({"a", "-sb"}).Params.SortBy, sbName);
  EXPECT_EQ(Read({"a", "-sb=none"}).Params.SortBy, sbNone);
  // -sb takes a following mask as its value.
  const ReadOutcome takesMask = Read({"-sb", "*.exe"});
  // The mask was consumed as a value, and values are read before ReadMasks runs, so the complaint
  // is about the column and not about a missing mask.
  EXPECT_EQ(takesMask.Kind, ReadKind::kUsageError);
  // Message lines are joined by CR LF, so cutting at the first CR leaves the first line.
  EXPECT_EQ(takesMask.Message.substr(0, takesMask.Message.find('\r')),
            "Invalid value for \"-sb\" option: *.exe");
}

TEST(ReadParams, MasksKeepTheirOrderAndLoseOnePairOfQuotes) {
  // One quote alone is no pair and stays; three lose the outer two and leave one; x"y" does not
  // begin with a quote and is kept whole. What follows "--" comes from the parser's skipped
  // parameters, which ReadMasks adds after the unknown ones, removing quotes in the same way.
  const ReadOutcome r = Read({"b*", "\"long file name*\"", "-n", "\"", "\"\"\"", "x\"y\"", "--",
                              "-c", "\"q\"", "*.exe"});
  ASSERT_EQ(r.Kind, ReadKind::kRun) << r.Message;
  EXPECT_EQ(r.Params.Masks->ToArray(),
            (std::vector<std::string>{"b*", "long file name*", "\"", "\"", "x\"y\"", "-c", "q",
                                      "*.exe"}));
  EXPECT_TRUE(r.Params.ShowFileNumbers);
  EXPECT_FALSE(r.Params.SearchCurrentDir);  // after "--" it is a mask

  std::vector<std::string> many;
  // Gives m0.exe, m1*, m2.exe and so on; the texts all differ, so a lost, doubled or swapped mask
  // breaks the comparison below.
  for (int i = 0; i < 10000; ++i) many.push_back("m" + std::to_string(i) + (i % 2 ? "*" : ".exe"));
  const ReadOutcome big = Read(many);
  ASSERT_EQ(big.Kind, ReadKind::kRun);
  EXPECT_EQ(big.Params.Masks->ToArray(), many);
}

TEST(ReadParams, ListingDirectoriesOrCheckingThePathNeedsNoMask) {
  // The "2" after -j is that option's value and not a mask, and "-sb" stands last, so it has
  // nothing to take as a value. The first element spells out its type because the loop deduces the
  // element type from it; a bare brace list cannot supply one.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-ld", "-n"}, {"--path-check"}, {"--list-dirs", "-sb"},
        {"--check=a", "--check=-", "-j", "2"}}) {
    const ReadOutcome r = Read(args);
    EXPECT_EQ(r.Kind, ReadKind::kRun) << ::testing::PrintToString(args) << r.Message;
    EXPECT_EQ(r.Params.Masks->Count(), 0);
  }
  EXPECT_TRUE(Read({"-ld"}).Params.ListDirs);
  EXPECT_TRUE(Read({"--path-check"}).Params.CheckPath);
  // Repeated --check options add up in the order typed, and "-" is stored like any other name.
  EXPECT_EQ(Read({"--check=a", "--check", "b", "--check=-"}).Params.CheckFiles,
            (std::vector<std::string>{"a", "b", "-"}));
}

TEST(ReadParams, TheMasksGoIntoTheListsGiven) {
  // Does by hand what Read does, because the list has to hold a mask, and its address be noted,
  // before ReadParams takes the parameters.
  TVXCmdLineParser clp(TClpCommandLineInput::FromArgv({"dirscry", "a", "b"}));
  RegisterAppOptions(clp, Defaults(), "dirscry");
  clp.Parse();
  TAppParams params = Defaults();
  params.Masks->Add("kept");
  // Noted before the move. The pointer stays usable afterwards as long as the outcome owns the
  // same list, which the first check below confirms.
  const TVXStrList* masks = params.Masks.get();
  const ReadOutcome r = ReadParams(clp, 2, std::move(params));
  EXPECT_EQ(r.Params.Masks.get(), masks);
  // ReadMasks only adds: an entry already in the list stays, ahead of the new ones.
  EXPECT_EQ(masks->ToArray(), (std::vector<std::string>{"kept", "a", "b"}));
}

// The texts added to the help write PATH as the system's shell does, and
// their examples name that system's variables and directories; the
// completions learn which values are directories and variable names.
TEST(OptionTable, PlaceOptionsSpeakTheSystemsLanguage) {
  const TAppParams defaults = Defaults();
  const DocContext context{defaults, "dirscry"};
  // Picks the expected texts at run time, so a run checks the wording for the system it is on and
  // not the other.
  const bool windows = platform::CommandsHaveExtensions();
  const OptionRow* var = FindOptionRow("var");
  const OptionRow* dir = FindOptionRow("dir");
  // Both rows are dereferenced below, so a missing one must end the test here.
  ASSERT_NE(var, nullptr);
  ASSERT_NE(dir, nullptr);
  EXPECT_EQ(var->Help.Of(context),
            windows ? "Search the directories of environment variable NAME instead of %PATH%, split "
                      "and cleaned as %PATH% is. Also used by -ld and --path-check."
                    : "Search the directories of environment variable NAME instead of $PATH, split "
                      "and cleaned as $PATH is. Also used by -ld and --path-check.");
  EXPECT_EQ(var->Extra.Of(context), windows ? "E.g.: dirscry \"*.h\" --var=INCLUDE"
                                            : "E.g.: dirscry \"libssl*\" --var=LD_LIBRARY_PATH");
  EXPECT_EQ(dir->Extra.Of(context),
            windows ? "E.g.: dirscry \"*.dll\" --dir=\"C:\\Program Files\" --depth=8 -vi"
                    : "E.g.: dirscry \"*.so*\" --dir=/usr/lib --depth=8 -s");
  EXPECT_EQ(var->ValueType, vtVariable);
  EXPECT_EQ(dir->ValueType, vtDirectory);
}

}  // namespace
}  // namespace cli
