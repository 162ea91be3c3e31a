// The option registry, settings and read-back calls.
#include "cmdline/cmdline_parser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Checks what surrounds the parse: which arguments the parser starts from, how registered options
// are stored and found, and what the read-back calls return afterwards. The tests that need their
// own arguments mostly build a parser through this helper, which puts a program name in front
// because Args leaves the first element out. The order is register, Parse, then read back; the
// registry tests mostly stop before Parse, since lookups work on the registered options alone.
// Table-driven tests build a new parser for each case, so no result carries over.
std::unique_ptr<TVXCmdLineParser> ParserFor(TArgv args) {
  args.insert(args.begin(), "dirscry");
  return std::make_unique<TVXCmdLineParser>(TClpCommandLineInput::FromArgv(std::move(args)));
}

}  // namespace

TEST(CmdLineParser, StartsWithItsDefaultSettings) {
  const auto parser = ParserFor({"-n"});
  // The raw source is the default even for a parser that was handed a ready argument vector.
  EXPECT_EQ(parser->CommandLineSource(), clsRawCommandLine);
  EXPECT_FALSE(parser->CollectNonOptions());
  EXPECT_FALSE(parser->AllowDuplicateNames());
  EXPECT_EQ(parser->UsageLayout(), ulAligned);
  EXPECT_EQ(parser->EndOfOptionsMarker(), "--");
  // Args is filled by the constructor, so it can be read before any registration or Parse.
  EXPECT_EQ(parser->Args(), (TArgv{"-n"}));
  EXPECT_TRUE(parser->Options().empty());
}

TEST(CmdLineParser, ChangingTheSourceRebuildsTheArguments) {
  TClpCommandLineInput input;
  // The two sources hold different options, -a and -r, so Args shows which one was read. The raw
  // text also keeps the quotes around "b c", while the runtime's vector holds the same value
  // without them.
  input.Raw.text = R"(prog.exe -a "b c")";
  input.RuntimeArgs = {"prog.exe", "-r", "b c"};
  TVXCmdLineParser parser(input);
  EXPECT_EQ(parser.Args(), (TArgv{"-a", R"("b c")"}));
  parser.SetCommandLineSource(clsRuntimeArgs);
  EXPECT_EQ(parser.Args(), (TArgv{"-r", "b c"}));
  // Switching back must replace the list, not extend it: the quotes return and -r is gone.
  parser.SetCommandLineSource(clsRawCommandLine);
  EXPECT_EQ(parser.Args(), (TArgv{"-a", R"("b c")"}));

  TClpCommandLineInput split;
  // With already_split set, the raw source takes its elements as they are: "x y" is not split at
  // its space, and the empty argument keeps its place.
  split.Raw.already_split = true;
  split.Raw.args = {"prog", "", "x y"};  // as the shell passed them, empties included
  EXPECT_EQ(TVXCmdLineParser(split).Args(), (TArgv{"", "x y"}));
  // A program name alone leaves no arguments.
  split.Raw.args = {"prog"};
  EXPECT_TRUE(TVXCmdLineParser(split).Args().empty());
}

TEST(CmdLineParser, ProcessCommandLineMatchesTheRuntimeSplit) {
  // The test program's own arguments hold no quotes, so splitting the raw
  // line must give what the runtime gives.
  TVXCmdLineParser parser;
  TArgv runtime = platform::GetRuntimeArguments();
  // The runtime's vector starts with the program name, which Args omits. The emptiness check is
  // needed because erasing begin() of an empty vector is undefined.
  if (!runtime.empty()) runtime.erase(runtime.begin());
  EXPECT_EQ(parser.Args(), runtime);
}

TEST(Registry, NamesAreTrimmedAndAnOptionNeedsOne) {
  const auto parser = ParserFor({});
  // Names of only spaces, a tab or a line break trim down to nothing, so both calls must leave the
  // registry empty.
  parser->RegisterOption("", "  ", vkNone, false, "nothing");
  parser->RegisterOption("\t", "\r\n", vkNone, false, "nothing");
  EXPECT_TRUE(parser->Options().empty());
  parser->RegisterOption(" x ", "", vkRequired, false, "help", "", "main");
  ASSERT_EQ(parser->Options().size(), 1u);
  const TClpOption& x = parser->Options()[0];
  EXPECT_EQ(x.ShortName, "x");
  EXPECT_EQ(x.LongName, "");
  EXPECT_EQ(x.ValueKind, vkRequired);
  EXPECT_EQ(x.ValueHint, "");  // an empty hint given is an empty hint kept
  EXPECT_EQ(x.Category, "main");
  EXPECT_FALSE(x.Present);
  EXPECT_EQ(parser->FindShortOption("x"), 0);
  // Trimming belongs to registration, not to lookup: the stored name is "x", and " x " is compared
  // byte for byte.
  EXPECT_EQ(parser->FindShortOption(" x "), -1);
  // The option just registered has an empty long name, so this also shows that an empty search
  // does not match an empty stored name.
  EXPECT_EQ(parser->FindOption(""), -1);
}

TEST(Registry, ReRegistrationReusesOrAppendsByTheDuplicateSetting) {
  {
    const auto parser = ParserFor({});
    parser->RegisterOption("a", "alpha", vkNone, false, "first", "X", "one");
    // With duplicates off, the second call lands on the same record and replaces its kind,
    // visibility, help, hint and category together.
    parser->RegisterOption("a", "alpha", vkRequired, true, "second", "Y", "two");
    ASSERT_EQ(parser->Options().size(), 1u);
    const TClpOption& a = parser->Options()[0];
    EXPECT_EQ(a.ValueKind, vkRequired);
    EXPECT_TRUE(a.Hidden);
    EXPECT_EQ(a.HelpText, "second");
    EXPECT_EQ(a.ValueHint, "Y");
    EXPECT_EQ(a.Category, "two");
  }
  {
    // Found by the long name when the short one is new: the short name is written.
    const auto parser = ParserFor({});
    parser->RegisterOption("", "alpha", vkNone, false, "first");
    // No option has the short name "b", so the search goes on to "alpha" and finds record 0.
    parser->RegisterOption("b", "alpha", vkNone, false, "second");
    ASSERT_EQ(parser->Options().size(), 1u);
    EXPECT_EQ(parser->Options()[0].ShortName, "b");
  }
  {
    const auto parser = ParserFor({"-a"});
    parser->SetAllowDuplicateNames(true);
    parser->RegisterOption("a", "alpha", vkNone, false, "first");
    parser->RegisterOption("a", "alpha", vkRequired, false, "second");
    ASSERT_EQ(parser->Options().size(), 2u);
    // Both records carry the same names and a lookup returns the lowest index, so the second one
    // cannot be reached by name.
    EXPECT_EQ(parser->FindOption("a"), 0);
    EXPECT_EQ(parser->FindLongOption("alpha"), 0);
    parser->Parse();
    EXPECT_TRUE(parser->Options()[0].Present);  // the first registration wins
    EXPECT_FALSE(parser->Options()[1].Present);
    // The second registration requires a value and -a has none, so an error here would mean that
    // the wrong record was used.
    EXPECT_EQ(parser->ErrorCount(), 0);
  }
}

TEST(Registry, ShortAndLongOnlyRegistrationsKeepTheOtherName) {
  const auto parser = ParserFor({});
  parser->RegisterOption("h", "help", vkNone, false, "Help.");
  // The name "help" matches no short name but does match the long name of record 0. That record is
  // reused: its short name changes from "h" to "help" and its long name stays.
  parser->RegisterShortOption("help", vkOptional, false, "Short help.");
  ASSERT_EQ(parser->Options().size(), 1u);
  EXPECT_EQ(parser->Options()[0].ShortName, "help");
  EXPECT_EQ(parser->Options()[0].LongName, "help");
  EXPECT_EQ(parser->Options()[0].ValueKind, vkOptional);

  parser->RegisterOption("x", "", vkNone, false, "Short x.");
  parser->RegisterLongOption("x", vkRequired, false, "Long x.");  // found by its short name
  ASSERT_EQ(parser->Options().size(), 2u);
  EXPECT_EQ(parser->Options()[1].ShortName, "x");
  EXPECT_EQ(parser->Options()[1].LongName, "x");
  EXPECT_EQ(parser->Options()[1].HelpText, "Long x.");

  // A full registration looks a long name up only by the long name it is given.
  parser->RegisterLongOption("v", vkNone, false, "Version.");
  // The existing "v" is a long name, while this call gives "v" as the short name and an empty long
  // one. Nothing matches, so a fourth record is added at index 3.
  parser->RegisterOption("v", "", vkNone, false, "Short v.");
  ASSERT_EQ(parser->Options().size(), 4u);
  EXPECT_EQ(parser->FindShortOption("v"), 3);
  EXPECT_EQ(parser->FindLongOption("v"), 2);

  parser->RegisterLongOption(" crc ", vkNone, false, "CRC.");  // not trimmed
  EXPECT_EQ(parser->FindLongOption(" crc "), 4);
  EXPECT_EQ(parser->FindLongOption("crc"), -1);
}

TEST(Registry, FindOptionPrefersShortNames) {
  const auto parser = ParserFor({});
  parser->RegisterOption("", "x", vkNone, false);
  parser->RegisterOption("x", "other", vkNone, false);
  // Record 0 has "x" as its long name and record 1 as its short name. Short names are searched
  // through all options first, so index 1 wins over the lower index 0.
  EXPECT_EQ(parser->FindOption("x"), 1);
  EXPECT_EQ(parser->FindLongOption("x"), 0);
  EXPECT_EQ(parser->FindOption("other"), 1);
  EXPECT_EQ(parser->FindOption("missing"), -1);
}

TEST(Registry, ExtraInfoIsOverwrittenByName) {
  const auto parser = ParserFor({});
  // Filled with stale values so that a failed lookup has something to clear.
  TClpOptionExtraInfo info{"stale", 9, "stale"};
  EXPECT_FALSE(parser->TryGetOptionExtraInfo("lm", info));
  EXPECT_EQ(info.OptionName, "");
  EXPECT_EQ(info.Text, "");
  EXPECT_EQ(info.Indent, 0);

  parser->SetOptionExtraInfo("lm", "one", 32);
  parser->SetOptionExtraInfo("sb", "two", 4);
  parser->SetOptionExtraInfo("lm", "three", 8);
  ASSERT_EQ(parser->OptionsExtraInfo().size(), 2u);
  ASSERT_TRUE(parser->TryGetOptionExtraInfo("lm", info));
  EXPECT_EQ(info.Text, "three");
  EXPECT_EQ(info.Indent, 8);
  EXPECT_EQ(parser->OptionsExtraInfo()[0].OptionName, "lm");  // kept in order of first setting
  // No record has an empty name, so this fails. OptionsUsageText makes the same call for an option
  // without a short name and then tries the long name.
  EXPECT_FALSE(parser->TryGetOptionExtraInfo("", info));
  EXPECT_FALSE(parser->TryGetOptionExtraInfo("LM", info));
}

TEST(ReadBack, IsOptionSetFindsEitherName) {
  const auto parser = ParserFor({"--version", "-n"});
  parser->RegisterOption("V", "version", vkNone, false);
  parser->RegisterOption("n", "numbers", vkNone, false);
  parser->RegisterOption("u", "summary", vkNone, false);
  parser->RegisterLongOption("home", vkNone, false);
  parser->Parse();
  EXPECT_TRUE(parser->IsOptionSet("V"));
  EXPECT_TRUE(parser->IsOptionSet("version"));
  EXPECT_TRUE(parser->IsLongOptionSet("version"));
  EXPECT_TRUE(parser->IsOptionSet("n"));
  EXPECT_TRUE(parser->IsLongOptionSet("numbers"));
  // The long-name check does not fall back to short names, although "n" was given on the command
  // line.
  EXPECT_FALSE(parser->IsLongOptionSet("n"));
  EXPECT_FALSE(parser->IsOptionSet("u"));
  // "home" is registered but was not given, while "missing" is not registered at all; both read as
  // false.
  EXPECT_FALSE(parser->IsOptionSet("home"));
  EXPECT_FALSE(parser->IsOptionSet("missing"));
  EXPECT_FALSE(parser->IsLongOptionSet(""));
}

TEST(ReadBack, GetOptionValueRemovesOnePairOfQuotes) {
  // Quotes come off only as a pair at both ends of the value. A lone quote is a single character
  // and stays, two quotes give an empty value, and ""x"" loses just its outer pair and becomes "x"
  // with quotes.
  struct Case {
    const char* arg;
    const char* value;
  } cases[] = {
      {R"(-sl="a b")", "a b"}, {R"(-sl=")", R"(")"},     {R"(-sl="")", ""},
      {R"(-sl="a)", R"("a)"},  {R"(-sl=a")", R"(a")"},   {R"(-sl=""x"")", R"("x")"},
      {R"(-sl=a"b"c)", R"(a"b"c)"}, {R"(-sl=" ")", " "},
  };
  for (const Case& c : cases) {
    const auto parser = ParserFor({c.arg});
    parser->RegisterOption("sl", "list-separator", vkRequired, false);
    parser->Parse();
    // The default differs from every expected value, so a registered option that wrongly fell back
    // to it would show.
    EXPECT_EQ(parser->GetOptionValue("sl", "default"), c.value) << c.arg;
  }
}

TEST(ReadBack, DefaultOnlyForUnregisteredNames) {
  const auto parser = ParserFor({});
  parser->RegisterOption("sl", "list-separator", vkRequired, false);
  parser->Parse();
  EXPECT_EQ(parser->GetOptionValue("sl", "default"), "");
  EXPECT_EQ(parser->GetOptionValue("list-separator", "default"), "");
  EXPECT_EQ(parser->GetOptionValue("zz", "default"), "default");
}

TEST(ReadBack, GetOptionValuesKeepsEveryOccurrenceInOrder) {
  // Both spellings, both value forms, a quoted value and an empty one; the
  // last one is still the single value.
  const auto parser = ParserFor({"--dir=b", "-d", "a", "x", R"(--dir="c d")", "--dir=", "-n"});
  // Because a value is required, -d takes the next argument, a, as its value. The x after it
  // belongs to no option and must not appear among the values.
  parser->RegisterOption("d", "dir", vkRequired, false);
  parser->RegisterOption("n", "numbers", vkNone, false);
  parser->RegisterOption("sl", "list-separator", vkRequired, false);
  parser->Parse();
  EXPECT_EQ(parser->GetOptionValues("dir"), (std::vector<std::string>{"b", "a", "c d", ""}));
  EXPECT_EQ(parser->GetOptionValues("d"), parser->GetOptionValues("dir"));
  // The last occurrence, --dir=, has an empty value, and that still replaces the earlier "c d".
  EXPECT_EQ(parser->GetOptionValue("dir"), "");
  EXPECT_TRUE(parser->GetOptionValues("sl").empty());
  // -n was given but takes no value, so being present adds nothing to its list.
  EXPECT_TRUE(parser->GetOptionValues("n").empty());
  EXPECT_TRUE(parser->GetOptionValues("zz").empty());
}

TEST(ReadBack, TryGetOptionValueAsBool) {
  // Each row pairs one argument with the word lists it is matched against. A value found in
  // neither list, a missing value and an unregistered name all give the same plain false.
  struct Case {
    const char* arg;  // nullptr: the option is not given
    const char* name;
    const char* trues;
    const char* falses;
    bool ignore_case;
    bool result;
    bool value;  // when result is true
  } cases[] = {
      {"-cs=1", "cs", "1", "0", true, true, true},
      {"-cs=0", "cs", "1", "0", true, true, false},
      {"--case-sensitive=0", "case-sensitive", "1", "0", true, true, false},
      {"-cs=yes", "cs", "1", "0", true, false, false},
      {"-cs=YES", "cs", "Y|yes", "N|no", true, true, true},
      {"-cs=No", "cs", "Y|yes", "N|no", true, true, false},
      {"-cs=YES", "cs", "Y|yes", "N|no", false, false, false},
      {"-cs=yes", "cs", "Y|yes", "N|no", false, true, true},
      {"-cs=\"1\"", "cs", "1", "0", true, true, true},
      {"-cs=b", "cs", "a||b|", "", true, true, true},  // inner empty items are kept
      {"-cs=1", "cs", "", "1", true, true, false},     // no true words at all
      {"-cs= 1", "cs", "1", "0", true, false, false},  // no trimming
      {"-cs=\xc3\xa9", "cs", "\xc3\x89", "", true, false, false},  // ASCII letters only
      {"-cs=", "cs", "|1", "0|", true, false, false},  // an empty value never matches
      {"-cs", "cs", "1", "0", true, false, false},
      {nullptr, "cs", "1", "0", true, false, false},
      {"-cs=1", "zz", "1", "0", true, false, false},
  };
  for (const Case& c : cases) {
    // Both starting values are needed to prove that a failed call leaves the variable alone: with
    // only false, a call that wrote false would go unnoticed.
    for (const bool initial : {false, true}) {
      const auto parser = c.arg ? ParserFor({c.arg}) : ParserFor({});
      parser->RegisterOption("cs", "case-sensitive", vkRequired, false);
      parser->Parse();
      bool value = initial;
      EXPECT_EQ(parser->TryGetOptionValueAsBool(c.name, value, c.trues, c.falses, c.ignore_case),
                c.result)
          << (c.arg ? c.arg : "(none)") << " " << c.trues;
      EXPECT_EQ(value, c.result ? c.value : initial) << (c.arg ? c.arg : "(none)") << " " << c.trues;
    }
  }
}

TEST(ReadBack, OutOfRangeIndexesGiveEmptyResults) {
  const auto parser = ParserFor({"a", "--", "b"});
  // With this on, "a" is collected as an unknown parameter, while "b" is skipped because it
  // follows the -- marker. Each list then holds one entry, so index 1 is the first one past the
  // end.
  parser->SetCollectNonOptions(true);
  parser->Parse();
  ASSERT_EQ(parser->UnknownParamCount(), 1);
  ASSERT_EQ(parser->SkippedParamCount(), 1);
  EXPECT_EQ(parser->GetUnknownParam(1).Param, "");
  EXPECT_EQ(parser->GetUnknownParam(-1).Param, "");
  EXPECT_EQ(parser->GetSkippedParam(1), "");
  EXPECT_EQ(parser->GetSkippedParam(-5), "");
}
