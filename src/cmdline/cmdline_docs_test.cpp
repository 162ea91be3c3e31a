// The documents made from the option registry: which options they see, the
// fixed values they offer, and the manual page's markup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmdline/cmdline_completion.h"
#include "cmdline/cmdline_doc_options.h"
#include "cmdline/cmdline_man_page.h"
#include "cmdline/cmdline_parser.h"

namespace {

using Words = std::vector<std::string>;

// Each row gives a hint, extra lines and the expected values in order of first mention. In the
// first row with extra lines, "a" and "d" come from the hint, are skipped as duplicates later, and
// only "ascending" and "descending" are added.
TEST(FixedValueWords, ComeFromHintsAndTheStartsOfExtraLines) {
  struct Case {
    const char* hint;
    Words extra;
    Words values;
  };
  const Case cases[] = {
      {"1|0", {}, {"1", "0"}},
      {"a|d",
       {"a | Ascending - Sort in ascending order.", "d | Descending - Sort in descending order."},
       {"a", "d", "ascending", "descending"}},
      // Placeholders name no value; an indented line continues its entry.
      {"n|X|fX|lX",
       {"n | none - no limit.", "X - the first X.", "fX | firstX - as above", "lX | lastX - last X."},
       {"n", "none"}},
      {"s|l|f", {"l | Long - more.", "    Alias for: -n -S - d."}, {"s", "l", "f", "long"}},
      {"COL", {"name - By name.", "dc - By creation date.", "none - Unsorted."}, {"name", "dc", "none"}},
      {"STR", {}, {}},
      {"ARG", {}, {}},
      {"WHEN", {"auto - on a terminal.", "always - always."}, {"auto", "always"}},
      {"man|complete-bash", {}, {"man", "complete-bash"}},
      // Example lines and lines without " - " name nothing.
      {"NAME", {"E.g.: dirscry x --var=LIB - y", "plain words"}, {}},
  };
  // The hint is printed with a failure to tell which row broke; the remaining rows still run.
  for (const Case& c : cases) EXPECT_EQ(FixedValueWords(c.hint, c.extra), c.values) << c.hint;
}

// The first text is cut at the stop before " 1". In the second, the stop followed by a space lies
// inside brackets and the last one has nothing after it, so the whole text comes back, as it does
// for the third, which has no stop.
TEST(FirstSentence, EndsAtTheFirstFullStopBeforeMoreText) {
  EXPECT_EQ(FirstSentence("Case sensitive. 1 - enabled."), "Case sensitive.");
  EXPECT_EQ(FirstSentence("Display file size (e.g. 8KB, 16MB)."), "Display file size (e.g. 8KB, 16MB).");
  EXPECT_EQ(FirstSentence("File count limit:"), "File count limit:");
}

// Shared by the registry and manual page tests. Of the five registrations three are documented:
// the hidden one and the repeated names drop out. Changing one here affects the expected text in
// both tests.
std::unique_ptr<TVXCmdLineParser> Parser() {
  auto parser = std::make_unique<TVXCmdLineParser>(TClpCommandLineInput::FromArgv({"dirscry"}));
  parser->SetAllowDuplicateNames(true);
  parser->RegisterOption("sb", "sort-by", vkOptional, false, "Sort by <color=yellow>COL</color>.",
                         "COL", "sorting");
  // The second line starts with a dot, so it yields no fixed value and must be guarded in roff.
  parser->SetOptionExtraInfo("sb", "name - By name.\r\n.size - a line that looks like a request", 32);
  parser->RegisterShortOption("?", vkNone, true, "Hidden.", "", "info");
  parser->RegisterOption("sb", "sort-by", vkNone, false, "Never found: the first one wins.", "",
                         "sorting");
  // The empty hint has to come out as "ARG", and the category is one the manual page below does
  // not list.
  parser->RegisterLongOption("path\\x", vkRequired, false, "A back\\slash, 'quotes' and -dash.", "",
                             "odd");
  parser->RegisterOption("n", "", vkNone, false, ".starts with a dot", "", "main");
  return parser;
}

TEST(DocumentedOptions, VisibleReachableOptionsWithoutColourTags) {
  const auto parser = Parser();
  const std::vector<TClpDocOption> options = DocumentedOptions(*parser);
  // Stops the test on a wrong count, since the checks below index the list directly.
  ASSERT_EQ(options.size(), 3u);
  EXPECT_EQ(options[0].LongName, "sort-by");
  EXPECT_EQ(options[0].HelpText, "Sort by COL.");
  EXPECT_EQ(options[0].ExtraLines, (Words{"name - By name.", ".size - a line that looks like a request"}));
  // "COL" is a placeholder and ".size" does not start with a letter or digit, which leaves "name".
  EXPECT_EQ(options[0].Values, (Words{"name"}));
  EXPECT_EQ(options[1].LongName, "path\\x");
  EXPECT_EQ(options[1].ValueHint, "ARG");
  EXPECT_EQ(options[2].ShortName, "n");
}

// Compares whole runs of markup, so a change to line order or escaping in ManPageText shows up
// here.
TEST(ManPageText, EscapesRoffAndDocumentsEveryOption) {
  const auto parser = Parser();
  TClpManPage page;
  page.Name = "dirscry";
  page.Summary = "find files";
  page.Date = "2018-03-19";
  page.Source = "Dirscry 1.1";
  page.Manual = "User Commands";
  page.Synopsis = {"FILES... [OPTION]..."};
  // "main" is listed first although its option was registered last, so the page's order must win.
  // The colons are dropped from the headings.
  page.Categories = {{"main", "Main options:"}, {"sorting", "Sorting:"}};
  // The tagged paragraph becomes a .TP entry; the untagged verbatim one is indented under it, with
  // its second line starting with a dot.
  page.Closing = {{"Exit status", {{"2", "Nothing \"found\".", false}, {"", "dirscry -ld\n.x", true}}}};
  const std::string text = ManPageText(*parser, page);

  EXPECT_NE(text.find(".TH \"DIRSCRY\" 1 \"2018\\-03\\-19\" \"Dirscry 1.1\" \"User Commands\"\n"),
            std::string::npos);
  EXPECT_NE(text.find(".SH NAME\ndirscry \\- find files\n"), std::string::npos);
  EXPECT_NE(text.find("\\fBdirscry\\fR \\fIFILES\\fR... [\\fIOPTION\\fR]...\n"), std::string::npos);
  // Categories in the page's order; an option of another category still gets a section.
  const std::size_t main = text.find(".SS \"Main options\"\n.TP\n\\fB\\-n\\fR\n\\&.starts with a dot\n");
  const std::size_t sorting = text.find(
      ".SS \"Sorting\"\n.TP\n\\fB\\-sb\\fR, \\fB\\-\\-sort\\-by\\fR[=\\fICOL\\fR]\nSort by COL.\n"
      ".RS\n.nf\nname \\- By name.\n\\&.size \\- a line that looks like a request\n.fi\n.RE\n");
  // The quotes in this help text need no guard because they are not at the start of the line.
  const std::size_t other = text.find(
      ".SS \"Other options\"\n.TP\n\\fB\\-\\-path\\ex\\fR=\\fIARG\\fR\n"
      "A back\\eslash, 'quotes' and \\-dash.\n");
  // These must hold before the order is compared: npos is the largest value, so a missing last
  // section would pass EXPECT_LT.
  ASSERT_NE(main, std::string::npos);
  ASSERT_NE(sorting, std::string::npos);
  ASSERT_NE(other, std::string::npos);
  EXPECT_LT(main, sorting);
  EXPECT_LT(sorting, other);
  EXPECT_EQ(text.find("Never found"), std::string::npos);
  EXPECT_EQ(text.find("Hidden."), std::string::npos);
  EXPECT_NE(text.find(".SH \"EXIT STATUS\"\n.TP\n\\fB2\\fR\nNothing \"found\".\n.RS\n.nf\ndirscry \\-ld\n\\&.x\n.fi\n.RE\n"),
            std::string::npos);
}

}  // namespace

namespace {

// Help texts reach the scripts inside quotes and brackets: each shell's
// special characters are escaped.
TEST(CompletionScripts, QuoteHelpTextsAndValues) {
  // The help text holds a quote, brackets, a colon and a backslash, and "More." must be cut off.
  // For zsh, a\b becomes a\\b and the quote becomes '\''; fish leaves the brackets and colon
  // alone. The bash script carries no help text, so only its values are checked.
  auto parser = std::make_unique<TVXCmdLineParser>(TClpCommandLineInput::FromArgv({"dirscry"}));
  parser->RegisterOption("x", "ex", vkRequired, false, "It's [odd]: a\\b. More.", "on|off", "main");
  const std::string zsh = ZshCompletionScript(*parser, "dirscry");
  EXPECT_NE(zsh.find("    '*-x=[It'\\''s \\[odd\\]\\: a\\\\b.]:on|off:(on off)' \\\n"), std::string::npos)
      << zsh;
  const std::string fish = FishCompletionScript(*parser, "dirscry");
  EXPECT_NE(fish.find("complete -c dirscry -o 'x' -l 'ex' -x -a 'on off' -d 'It\\'s [odd]: a\\\\b.'\n"),
            std::string::npos)
      << fish;
  const std::string bash = BashCompletionScript(*parser, "dirscry");
  EXPECT_NE(bash.find("        '-x'|'--ex') values='on off' ;;\n"), std::string::npos) << bash;
}

// A value that names a directory or an environment variable is completed
// by each shell's own list of those, by the name it was registered under.
TEST(CompletionScripts, OfferDirectoriesAndVariableNamesByValueType) {
  struct Case {
    TClpValueType Type;
    std::string Bash, Zsh, Fish;
  };
  const Case cases[] = {
      {vtDirectory, "'--dir') COMPREPLY=($(compgen -P \"$prefix\" -d -- \"$cur\")); return 0 ;;",
       "'*--dir=[Where.]:DIR:_files -/'",
       "-l 'dir' -x -a '(__fish_complete_directories (commandline -ct))' -d 'Where.'"},
      {vtVariable, "'--dir') COMPREPLY=($(compgen -P \"$prefix\" -v -- \"$cur\")); return 0 ;;",
       "'*--dir=[Where.]:DIR:_parameters'", "-l 'dir' -x -a '(set -n -x)' -d 'Where.'"},
  };
  for (const Case& c : cases) {
    auto parser = std::make_unique<TVXCmdLineParser>(TClpCommandLineInput::FromArgv({"dirscry"}));
    // With no short name the case pattern is just '--dir'. "DIR" is a placeholder, so there are no
    // fixed values and the offers can come only from the value type.
    parser->RegisterOption("", "dir", vkRequired, false, "Where.", "DIR", "more");
    parser->SetOptionValueType("dir", c.Type);
    // Confirms that the type set by long name reaches the documented view, so a failure below
    // points to the script writers.
    ASSERT_EQ(DocumentedOptions(*parser).at(0).ValueType, c.Type);
    const std::string bash = BashCompletionScript(*parser, "dirscry");
    EXPECT_NE(bash.find(c.Bash), std::string::npos) << bash;
    const std::string zsh = ZshCompletionScript(*parser, "dirscry");
    EXPECT_NE(zsh.find(c.Zsh), std::string::npos) << zsh;
    const std::string fish = FishCompletionScript(*parser, "dirscry");
    EXPECT_NE(fish.find(c.Fish), std::string::npos) << fish;
  }
}

}  // namespace
