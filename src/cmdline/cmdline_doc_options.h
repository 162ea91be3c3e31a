#pragma once
// The registered options as the documents made from them see them: the
// manual page and the shell completions (cmdline_man_page.h,
// cmdline_completion.h) read the parser's registry through this view, so
// every option the application registers is documented and completed
// without a change to the generators.
#include <string>
#include <vector>

#include "cmdline/cmdline_parser.h"

struct TClpDocOption {
  std::string ShortName;  // empty when there is no short form
  std::string LongName;   // empty when there is no long form
  TClpValueKind ValueKind = vkNone;
  std::string ValueHint;  // "ARG" when the registration gave none
  std::string HelpText;   // colour tags removed
  std::vector<std::string> ExtraLines;  // the attached extra lines, colour tags removed
  // The fixed values the option accepts as far as its registration tells
  // (see FixedValueWords), in order of first mention.
  std::vector<std::string> Values;
  TClpValueType ValueType = vtText;  // a directory or variable name is completed as one
  std::string Category;
};

// Every visible option, in registration order.
std::vector<TClpDocOption> DocumentedOptions(const TVXCmdLineParser& parser);

// The fixed values named by a value hint and by extra lines. A hint such as
// "1|0" or "a|d" names values; so does the start of an extra line before
// " - " ("name - ...", "s | Simple - ..."). Words that stand for a value the
// user makes up ("STR", "COL", "X", "fX") are placeholders and left out; a
// capitalised word ("Simple") is given in lower case.
std::vector<std::string> FixedValueWords(const std::string& hint,
                                         const std::vector<std::string>& extraLines);

// The help text's first sentence (up to and including the first ". " outside
// brackets), for the one-line descriptions of completion menus.
std::string FirstSentence(const std::string& text);
