// Splitting, classification and interpretation of arguments.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cmdline/cmdline_parser.h"

namespace {

// A parser with a handful of the program's own options, fed with `args`
// (program name excluded) as the shell would split them.
std::unique_ptr<TVXCmdLineParser> MakeParser(TClpCommandLineInput input, bool collect = true) {
  auto parser = std::make_unique<TVXCmdLineParser>(std::move(input));
  // With duplicates allowed, each registration below appends its own entry without looking for an
  // earlier one.
  parser->SetAllowDuplicateNames(true);
  parser->SetCollectNonOptions(collect);
  // The tests below use both prefixes; the Linux convention has its own.
  parser->SetSlashStartsOptions(true);
  // Together the options cover all three value kinds used here, names in both forms, and entries
  // with only a short or only a long name.
  parser->RegisterOption("c", "current-dir", vkNone, false, "", "", "main");
  parser->RegisterOption("lm", "limit", vkRequired, false, "", "n|X|fX|lX", "main");
  parser->RegisterOption("n", "numbers", vkNone, false, "", "", "main");
  parser->RegisterOption("s", "size-bytes", vkNone, false, "", "", "main");
  // Differs from "s" only in case, which lets the tests show that names are compared exactly.
  parser->RegisterOption("S", "size", vkNone, false, "", "", "main");
  parser->RegisterOption("sl", "list-separator", vkRequired, false, "", "STR", "main");
  parser->RegisterOption("sb", "sort-by", vkOptional, false, "", "COL", "sorting");
  parser->RegisterOption("h", "help", vkNone, false, "", "", "info");
  parser->RegisterShortOption("?", vkNone, true, "", "", "info");
  parser->RegisterLongOption("crc", vkNone, false, "", "", "hash");
  return parser;
}

std::unique_ptr<TVXCmdLineParser> Parsed(TArgv args, bool collect = true) {
  // BuildArgs drops the first piece as the program name; without this one the first argument under
  // test would be lost.
  args.insert(args.begin(), "dirscry");
  auto parser = MakeParser(TClpCommandLineInput::FromArgv(std::move(args)), collect);
  parser->Parse();
  return parser;
}

std::unique_ptr<TVXCmdLineParser> ParsedText(const std::string& line, bool collect = true) {
  // The text goes through SplitCommandLine, so quotes in `line` group words and stay in the
  // arguments, unlike in Parsed, where each element is already one argument.
  auto parser = MakeParser(TClpCommandLineInput::FromText("dirscry.exe " + line), collect);
  parser->Parse();
  return parser;
}

std::vector<std::string> UnknownTexts(const TVXCmdLineParser& parser) {
  std::vector<std::string> texts;
  for (const TClpUnknownParam& p : parser.UnknownParams()) texts.push_back(p.Param);
  return texts;
}

const TClpOption& Opt(const TVXCmdLineParser& parser, const std::string& name) {
  // The name must be registered: FindOption gives -1 otherwise, which the cast would turn into a
  // huge index. The parser has to outlive the returned reference.
  return parser.Options()[static_cast<std::size_t>(parser.FindOption(name))];
}

// prefix + decimal i + suffix, built without std::to_string (GCC 12 warns
// falsely about its inlined copy at -O3).
std::string Numbered(const char* prefix, int i, const char* suffix) {
  // Room for the ten digits of a 32-bit int; `i` must not be negative.
  char digits[16];
  int n = 0;
  // The body runs at least once, so 0 gives "0". Digits come out lowest first (42 is stored as
  // '2', '4') and are read back in reverse below.
  do {
    digits[n++] = static_cast<char>('0' + i % 10);
    i /= 10;
  } while (i > 0);
  std::string s = prefix;
  while (n > 0) s += digits[--n];
  return s + suffix;
}

}  // namespace

// The cases fix where a quote opens a group (line start, after a space or '=') and where it closes
// one (before a space or at the end of the line). In `ab"c d` the quote stands inside a word, so
// the space still splits.
TEST(SplitCommandLine, QuotesGroupAndStayInTheArgument) {
  struct Case {
    const char* line;
    std::vector<std::string> pieces;
  } cases[] = {
      {R"(a  "b c" d)", {"a", R"("b c")", "d"}},
      {R"(--sl=", " x)", {R"(--sl=", ")", "x"}},
      {R"("C:\Program Files\x.exe" -h)", {R"("C:\Program Files\x.exe")", "-h"}},
      {R"(ab"c d)", {R"(ab"c)", "d"}},
      {R"("a"b c" d)", {R"("a"b c")", "d"}},
      {R"(x "" y)", {"x", R"("")", "y"}},
      {R"(-x="")", {R"(-x="")"}},
      {R"("unterminated text)", {R"("unterminated text)"}},
      {R"(" leading space")", {R"(" leading space")"}},
      {"", {}},
      {"     ", {}},
      {"  a   b  ", {"a", "b"}},
      {"a\tb\x01 c", {"a\tb\x01", "c"}},  // only the space separates
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TVXCmdLineParser::SplitCommandLine(c.line), c.pieces) << c.line;
  }
}

// A backslash does not escape a quote. In `"x\" y"` the second quote is followed by a space and
// closes the group, leaving `y"` as a piece of its own. In `a\\"b c"` the quote follows a
// backslash, not a space, so it opens no group.
TEST(SplitCommandLine, BackslashesAreOrdinaryCharacters) {
  struct Case {
    const char* line;
    std::vector<std::string> pieces;
  } cases[] = {
      {R"(C:\dir\ "x\" y")", {R"(C:\dir\)", R"("x\")", R"(y")"}},
      {R"(a\\"b c")", {R"(a\\"b)", R"(c")"}},
      {R"("C:\a b\\" -n)", {R"("C:\a b\\")", "-n"}},
      {R"(\"x y\")", {R"(\"x)", R"(y\")"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TVXCmdLineParser::SplitCommandLine(c.line), c.pieces) << c.line;
  }
}

TEST(SplitCommandLine, KeepsNonUtf8BytesAndManyArgumentsInOrder) {
  // The bytes are not valid UTF-8; the splitter compares single chars and must pass them on as
  // they are, also inside quotes.
  EXPECT_EQ(TVXCmdLineParser::SplitCommandLine("\xff\xfe*.exe \"\x80 \xc3\""),
            (TArgv{"\xff\xfe*.exe", "\"\x80 \xc3\""}));

  std::string line;
  TArgv expected;
  for (int i = 0; i < 10000; ++i) {
    expected.push_back(Numbered("m", i, ""));
    line += expected.back();
    // Every third argument is followed by three spaces, which must not produce empty pieces. The
    // line also ends in a space.
    line += i % 3 == 0 ? "   " : " ";
  }
  EXPECT_EQ(TVXCmdLineParser::SplitCommandLine(line), expected);
}

// The pairs to watch are those that differ by one character: `--=` is invalid but `--=x` is an
// option with an empty name, and `-/x` is a short option because only the first character is the
// prefix.
TEST(ClassifyArg, KindsOfArguments) {
  // The kind with "/" as an option prefix (Windows) and without it (Linux).
  struct Case {
    const char* arg;
    TClpParamKind kind, kindWithoutSlash;
  } cases[] = {
      {"--", pkEndOfOptions, pkEndOfOptions},
      {"\"", pkQuoted, pkQuoted},
      {"\"-n\"", pkQuoted, pkQuoted},
      {"\"long file name*\"", pkQuoted, pkQuoted},
      {"-", pkInvalid, pkInvalid},
      {"/", pkInvalid, pkValue},
      {"-=", pkInvalid, pkInvalid},
      {"/=", pkInvalid, pkValue},
      {"--=", pkInvalid, pkInvalid},
      {"--name", pkLongOption, pkLongOption},
      {"---x", pkLongOption, pkLongOption},
      {"--name=v", pkLongOptionWithValue, pkLongOptionWithValue},
      {"--=x", pkLongOptionWithValue, pkLongOptionWithValue},
      {"--a=b=c", pkLongOptionWithValue, pkLongOptionWithValue},
      {"-n", pkShortOption, pkShortOption},
      {"/n", pkShortOption, pkValue},
      {"-/x", pkShortOption, pkShortOption},
      {"/-x", pkShortOption, pkValue},
      {"-n=1", pkShortOptionWithValue, pkShortOptionWithValue},
      {"/n=", pkShortOptionWithValue, pkValue},
      {"/usr/bin=x", pkShortOptionWithValue, pkValue},
      {"-=x", pkShortOptionWithValue, pkShortOptionWithValue},
      {"*.exe", pkValue, pkValue},
      {"a=b", pkValue, pkValue},
      {"x-", pkValue, pkValue},
      {"x\"", pkValue, pkValue},
  };
  for (const Case& c : cases) {
    // ClassifyArg is static and takes the slash rule as an argument, so both conventions are
    // tested on any platform.
    EXPECT_EQ(TVXCmdLineParser::ClassifyArg(c.arg, true), c.kind) << c.arg;
    EXPECT_EQ(TVXCmdLineParser::ClassifyArg(c.arg, false), c.kindWithoutSlash) << c.arg;
  }
}

// "/" starts options only where the platform says so (Windows); elsewhere
// an argument such as "/h" or "/usr/bin" is a file name or an option's value.
TEST(Parse, SlashPrefixFollowsThePlatform) {
  // A parser nobody has configured must take its setting from the platform layer.
  EXPECT_EQ(TVXCmdLineParser().SlashStartsOptions(), platform::SlashStartsOptions());
  auto parser = MakeParser(TClpCommandLineInput::FromArgv({"dirscry", "/h", "-lm", "/x", "/n"}));
  // Has to come before Parse(), because BuildParams classifies the arguments with this setting.
  parser->SetSlashStartsOptions(false);
  parser->Parse();
  EXPECT_FALSE(parser->IsOptionSet("h"));
  EXPECT_FALSE(parser->IsOptionSet("n"));
  // With the slash rule off `/x` is a plain value, so -lm may take it; with the rule on it would
  // be an option and -lm would lack its value.
  EXPECT_EQ(parser->GetOptionValue("lm"), "/x");
  EXPECT_EQ(UnknownTexts(*parser), (std::vector<std::string>{"/h", "/n"}));
  EXPECT_EQ(parser->ErrorCount(), 0);
}

TEST(Parse, NoArgumentsLeaveEverythingEmpty) {
  // The three inputs are no arguments at all, a line that ends after the program name, and one
  // with only spaces behind it. The loop binds by reference because a unique_ptr cannot be copied.
  for (const auto& parser : {Parsed({}), ParsedText(""), ParsedText("   ")}) {
    EXPECT_TRUE(parser->Args().empty());
    EXPECT_TRUE(parser->Params().empty());
    EXPECT_TRUE(parser->Errors().empty());
    EXPECT_TRUE(parser->UnknownParams().empty());
    EXPECT_TRUE(parser->SkippedParams().empty());
    EXPECT_EQ(parser->ErrorsText(), "");
  }
}

TEST(Parse, ValueAfterEqualsSignOrInTheNextArgument) {
  // Either prefix, either name and either way of giving the value must lead to the same registry
  // entry.
  const std::vector<TArgv> forms = {
      {"-lm=5"}, {"-lm", "5"}, {"/lm", "5"}, {"/lm=5"}, {"--limit", "5"}, {"--limit=5"}};
  for (const TArgv& args : forms) {
    const auto parser = Parsed(args);
    EXPECT_TRUE(parser->IsOptionSet("lm")) << args[0];
    EXPECT_EQ(parser->GetOptionValue("lm"), "5") << args[0];
    EXPECT_EQ(parser->ErrorCount(), 0) << args[0];
    // The "5" of the two-argument forms is consumed with the option and must not turn up as an
    // unknown parameter too.
    EXPECT_EQ(parser->UnknownParamCount(), 0) << args[0];
  }
}

TEST(Parse, ValueEdgeForms) {
  {
    const auto parser = Parsed({"-lm="});
    EXPECT_TRUE(parser->IsOptionSet("lm"));
    // An empty value after '=' counts as given, so there is no error. The default is not used
    // either, since it stands in only for unregistered names.
    EXPECT_EQ(parser->GetOptionValue("lm", "unused"), "");
    EXPECT_EQ(parser->ErrorCount(), 0);
  }
  {
    const auto parser = Parsed({"-lm=a=b"});  // only the first '=' separates
    EXPECT_EQ(parser->GetOptionValue("lm"), "a=b");
  }
  {
    // The last occurrence wins, whichever form it has.
    const auto parser = Parsed({"-lm=1", "--limit", "2", "-lm=3", "x"});
    // Both names write to the same entry: Value goes from "1" to "2" to "3", and "2" is consumed
    // on the way, which leaves only "x".
    EXPECT_EQ(parser->GetOptionValue("lm"), "3");
    EXPECT_EQ(UnknownTexts(*parser), (std::vector<std::string>{"x"}));
  }
  {
    // A value-taking option takes plain text even when it was meant as a mask.
    const auto parser = Parsed({"-sb", "*.exe"});
    EXPECT_EQ(parser->GetOptionValue("sb"), "*.exe");
    EXPECT_EQ(parser->UnknownParamCount(), 0);
  }
  {
    // An optional value may be missing without an error.
    const auto parser = Parsed({"-sb", "-n"});
    // `-n` is an option and so cannot serve as the value of -sb; it is interpreted in its own
    // right.
    EXPECT_TRUE(parser->IsOptionSet("sb"));
    EXPECT_TRUE(parser->IsOptionSet("n"));
    EXPECT_EQ(parser->GetOptionValue("sb"), "");
    EXPECT_EQ(parser->ErrorCount(), 0);
  }
}

TEST(Parse, QuotedValuesFromTheRawLine) {
  // The quote opens a group after '=' as well as after a space, so the space within `", "` does
  // not split the value in either form.
  for (const char* line : {R"(-sl=", ")", R"(-sl ", ")"}) {
    const auto parser = ParsedText(line);
    // The stored Value keeps its quotes; GetOptionValue removes the enclosing pair when the value
    // is read.
    EXPECT_EQ(Opt(*parser, "sl").Value, R"(", ")") << line;
    EXPECT_EQ(parser->GetOptionValue("sl"), ", ") << line;
    EXPECT_EQ(parser->ErrorCount(), 0) << line;
  }
  const auto parser = ParsedText(R"("long file name*" -lm "5")");
  ASSERT_EQ(parser->UnknownParamCount(), 1);
  // Unknown parameters are handed out with their quotes, unlike option values.
  EXPECT_EQ(parser->GetUnknownParam(0).Param, R"("long file name*")");
  EXPECT_EQ(parser->GetUnknownParam(0).Position, 0);
  EXPECT_EQ(parser->GetOptionValue("lm"), "5");
}

TEST(Parse, ErrorMessagesAndPositions) {
  // Each expected text gives the name without its prefix and a position counted from 1. `-=x` has
  // an empty name, so its line starts with the separator, while `---x` loses two dashes and is
  // looked up as "-x".
  struct Case {
    TArgv args;
    const char* errors;
  } cases[] = {
      {{"-lm"}, "lm - Option requires value  (Position: 1)"},
      {{"-lm", "-n"}, "lm - Option requires value  (Position: 1)"},
      {{"-lm", "--"}, "lm - Option requires value  (Position: 1)"},
      {{"-n=1"}, "n - Option does not accept value  (Position: 1)"},
      {{"--numbers="}, "numbers - Option does not accept value  (Position: 1)"},
      {{"-x", "-lm"},
       "x - Unregistered option  (Position: 1)\r\nlm - Option requires value  (Position: 2)"},
      {{"--c"}, "c - Unregistered option  (Position: 1)"},  // no fallback to short names
      {{"-current-dir"}, "current-dir - Unregistered option  (Position: 1)"},
      {{"--h"}, "h - Unregistered option  (Position: 1)"},
      {{"-=x"}, " - Unregistered option  (Position: 1)"},
      {{"--=x"}, " - Unregistered option  (Position: 1)"},
      {{"---x"}, "-x - Unregistered option  (Position: 1)"},
      {{"-N"}, "N - Unregistered option  (Position: 1)"},  // names are case-sensitive
      {{"-x=1=2"}, "x - Unregistered option  (Position: 1)"},
      // Empty arguments do not count as positions.
      {{"", "a", "", "-y"}, "y - Unregistered option  (Position: 2)"},
  };
  for (const Case& c : cases) {
    const auto parser = Parsed(c.args);
    // ErrorsText trims the end, so the expected texts have CR LF between errors but not after the
    // last one.
    EXPECT_EQ(parser->ErrorsText(), c.errors) << c.args[0];
  }
}

TEST(Parse, OptionIsPresentEvenWhenItsOccurrenceFailed) {
  const auto parser = Parsed({"-lm", "-n"});
  // InterpretOption sets Present before it looks for a value, so a caller that needs the value has
  // to check the errors too.
  EXPECT_TRUE(parser->IsOptionSet("lm"));
  EXPECT_TRUE(parser->IsOptionSet("n"));
  const auto no_value = Parsed({"-n=1"});
  EXPECT_TRUE(no_value->IsOptionSet("n"));
  EXPECT_EQ(Opt(*no_value, "n").Value, "");  // the rejected value is dropped
  EXPECT_EQ(no_value->UnknownParamCount(), 0);
}

TEST(Parse, RequiredValueMissingKeepsTheEarlierValue) {
  const auto parser = Parsed({"-lm=7", "-lm"});
  // A failed occurrence does not touch Value, so the "7" of the first one stays although the
  // second is reported at position 2.
  EXPECT_EQ(parser->GetOptionValue("lm"), "7");
  EXPECT_EQ(parser->ErrorsText(), "lm - Option requires value  (Position: 2)");
}

TEST(Parse, OptionWithoutValueLeavesTheNextArgumentAlone) {
  const auto parser = Parsed({"-n", "1"});
  EXPECT_TRUE(parser->IsOptionSet("n"));
  EXPECT_EQ(parser->ErrorCount(), 0);
  // An option of kind vkNone never looks at the next argument, so "1" is collected as a
  // non-option.
  ASSERT_EQ(parser->UnknownParamCount(), 1);
  EXPECT_EQ(parser->GetUnknownParam(0).Param, "1");
  // UnknownParams count positions from 0, while the error text counts from 1.
  EXPECT_EQ(parser->GetUnknownParam(0).Position, 1);
}

TEST(Parse, ShortPrefixesAreEquivalentAndNamesExact) {
  const auto parser = Parsed({"/h", "-S"});
  EXPECT_TRUE(parser->IsOptionSet("h"));
  // `/h` marks the one entry that holds both names, so asking by the long name finds it as well.
  EXPECT_TRUE(parser->IsLongOptionSet("help"));
  EXPECT_TRUE(parser->IsOptionSet("S"));
  EXPECT_FALSE(parser->IsOptionSet("s"));
  EXPECT_EQ(parser->ErrorCount(), 0);
}

TEST(Parse, EndOfOptionsMarkerSkipsTheRest) {
  {
    const auto parser = Parsed({"--", "-n", "x"});
    EXPECT_FALSE(parser->IsOptionSet("n"));
    // Arguments behind the marker are kept word for word; `-n` is not interpreted.
    EXPECT_EQ(parser->SkippedParams(), (std::vector<std::string>{"-n", "x"}));
    EXPECT_EQ(parser->SkippedParamCount(), 2);
    EXPECT_EQ(parser->GetSkippedParam(1), "x");
    EXPECT_EQ(parser->UnknownParamCount(), 0);
    EXPECT_EQ(parser->ErrorCount(), 0);
  }
  {
    // The first `--` ends the options and the second is ordinary skipped text. Collecting is off
    // here, so "a" becomes an error, whereas the skipped arguments must not.
    const auto parser = Parsed({"a", "-n", "--", "-c", "--", "-lm"}, false);
    EXPECT_TRUE(parser->IsOptionSet("n"));
    EXPECT_FALSE(parser->IsOptionSet("c"));
    EXPECT_FALSE(parser->IsOptionSet("lm"));
    EXPECT_EQ(parser->SkippedParams(), (std::vector<std::string>{"-c", "--", "-lm"}));
    // Only the argument before the marker is unknown; nothing after it errs.
    EXPECT_EQ(parser->ErrorsText(), "a - Unknown parameter  (Position: 1)");
  }
}

TEST(Parse, BarePrefixesAreCollectedAndNeverTakenAsValues) {
  for (const char* bare : {"-", "/", "-=", "/=", "--="}) {
    // An option with an optional value stands in front, so a bare prefix wrongly accepted as a
    // value would show up in "sb". ClassifyArg calls it pkInvalid, which InterpretOption does not
    // take.
    const auto parser = Parsed({"-sb", bare});
    EXPECT_TRUE(parser->IsOptionSet("sb")) << bare;
    EXPECT_EQ(parser->GetOptionValue("sb"), "") << bare;
    // With collecting on, an invalid argument is passed to the caller as unknown and is not an
    // error.
    EXPECT_EQ(parser->ErrorCount(), 0) << bare;
    ASSERT_EQ(parser->UnknownParamCount(), 1) << bare;
    EXPECT_EQ(parser->GetUnknownParam(0).Param, bare);
    EXPECT_EQ(parser->GetUnknownParam(0).Position, 1);
  }
}

TEST(Parse, WithoutCollectingNonOptionsTheyAreErrorsAfterAllOthers) {
  // The mix shows the two passes of Interpret: `-x` is reported in the first, while "a", although
  // it stands earlier, has to wait for the second.
  const auto parser = Parsed({"a", "-x", "-n", "\"q\"", "-lm", "b"}, false);
  // "b" is taken by -lm; "a" and the quoted text are unknown, reported last.
  EXPECT_EQ(parser->ErrorsText(),
            "x - Unregistered option  (Position: 2)\r\n"
            "a - Unknown parameter  (Position: 1)\r\n"
            "\"q\" - Unknown parameter  (Position: 4)");
  // The leftover arguments are listed as unknown as well as reported, so UnknownParams is filled
  // in both modes.
  EXPECT_EQ(UnknownTexts(*parser), (std::vector<std::string>{"a", "\"q\""}));
  EXPECT_EQ(parser->GetOptionValue("lm"), "b");
  EXPECT_TRUE(parser->IsOptionSet("n"));

  const auto simple = Parsed({"a", "-n", "b"}, false);
  EXPECT_EQ(simple->ErrorsText(),
            "a - Unknown parameter  (Position: 1)\r\nb - Unknown parameter  (Position: 3)");
  ASSERT_EQ(simple->UnknownParamCount(), 2);
  // The same "b" is at index 2 here and at position 3 in the error text.
  EXPECT_EQ(simple->GetUnknownParam(1).Position, 2);
}

TEST(Parse, ProgramNameIsDroppedEvenWhenQuotedWithSpaces) {
  auto parser = MakeParser(
      TClpCommandLineInput::FromText(R"("C:\Program Files\Dir scry\dirscry.exe" -n x)"));
  // Checked before Parse(): the constructor already splits the line and drops the program name.
  // The quote at the very start opens a group, so the spaces in the path do not break it into
  // several pieces.
  EXPECT_EQ(parser->Args(), (TArgv{"-n", "x"}));
  parser->Parse();
  EXPECT_EQ(UnknownTexts(*parser), (std::vector<std::string>{"x"}));

  auto alone = MakeParser(TClpCommandLineInput::FromText(R"("C:\Program Files\dirscry.exe")"));
  // A single piece is the program name itself, so no arguments remain.
  EXPECT_TRUE(alone->Args().empty());
}

TEST(Parse, NonUtf8BytesPassThroughUnchanged) {
  // Neither text holds a space or a quote, so the ready-made arguments and the split line must
  // give the same result.
  const std::string mask = "\xff\xfe*.\x80xe";
  const std::string value = "\xc3(\xa9";
  // The first parser gets the value after '=' and the second in the next argument, so both ways of
  // storing it see the raw bytes.
  for (const auto& parser :
       {Parsed({mask, "-sl=" + value}), ParsedText(mask + " -sl " + value)}) {
    EXPECT_EQ(UnknownTexts(*parser), (std::vector<std::string>{mask}));
    EXPECT_EQ(parser->GetOptionValue("sl"), value);
  }
}

TEST(Parse, TenThousandArgumentsAreKeptInOrder) {
  TArgv args;
  std::string line;
  for (int i = 0; i < 10000; ++i) {
    // The masks start with '*' and so are plain values; none of them can be mistaken for an
    // option.
    args.push_back(Numbered("*", i, ".exe"));
    line += args.back();
    line += ' ';
  }
  // The option comes after all the masks and before the marker, to show that options are still
  // recognised behind many values. Both `args` and `line` get the same ending.
  args.push_back("-n");
  line += "-n -- tail";
  args.push_back("--");
  args.push_back("tail");
  for (const auto& parser : {Parsed(args), ParsedText(line)}) {
    // The ASSERT forms stop at the first mismatch and so avoid thousands of repeated failures.
    ASSERT_EQ(parser->UnknownParamCount(), 10000);
    for (int i = 0; i < 10000; ++i) {
      const TClpUnknownParam p = parser->GetUnknownParam(i);
      ASSERT_EQ(p.Param, args[static_cast<std::size_t>(i)]);
      // Nothing comes before the masks, so the index in the unknown list equals the position.
      ASSERT_EQ(p.Position, i);
    }
    EXPECT_TRUE(parser->IsOptionSet("n"));
    EXPECT_EQ(parser->SkippedParams(), (std::vector<std::string>{"tail"}));
  }
}

TEST(Parse, ManyErrorsAreAllReported) {
  // Parentheses are needed here: they ask for 5000 copies of "-x". The option is unregistered, so
  // each copy gives one error.
  TArgv args(5000, "-x");
  const auto parser = Parsed(args);
  ASSERT_EQ(parser->ErrorCount(), 5000);
  // The last error is stored at 4999 and shown as 5000 below.
  EXPECT_EQ(parser->Errors().back().Position, 4999);
  const std::string text = parser->ErrorsText();
  EXPECT_TRUE(text.ends_with("\r\nx - Unregistered option  (Position: 5000)"));
}
