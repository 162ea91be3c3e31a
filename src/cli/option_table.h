#pragma once
// The option table: every option as one row (cli/option_row.h) in the order
// of the help, and the order in which a command line is read. The parser's
// registrations, the options section of the help, the manual page and the
// completions are made from the rows; cli/read_params.h applies them.
#include <span>
#include <string>
#include <string_view>

#include "cli/app_params.h"
#include "cli/option_row.h"
#include "cmdline/cmdline_parser.h"

// Configures clp and registers every row; the help texts show the defaults
// in p, and the examples name the program as exeName.
void RegisterAppOptions(TVXCmdLineParser& clp, const TAppParams& p, const std::string& exeName);

// The usage line's words for the options of "More options:", in the order
// of the help: " [-j=N] [--generate=KIND] ... [--path-check]".
std::string MoreOptionsSynopsis();

// The options section of the help (banner and usage aside), category by
// category, from the options registered in clp.
std::string OptionsHelpText(TVXCmdLineParser& clp);

namespace cli {

// Every option, in the order of the help.
std::span<const OptionRow> OptionRows();

// The row of that key name (KeyName), nullptr for none; every name in the
// reading order has one (checked when the table is built).
const OptionRow* FindOptionRow(std::string_view keyName);

// The order in which the rows are read, by key name. It decides what a
// command line with several requests or bad values comes to, since the first
// one ends the reading; every row is in exactly one of the lists.
struct ReadingOrder {
  // Where the texts go and how they look: read first, whatever else the line
  // holds, since even the first message needs it. Their errors are reported
  // after the parser's.
  std::span<const std::string_view> Output;
  // The requests honoured before any error is reported.
  std::span<const std::string_view> FirstEndings;
  // The option an empty command line counts as given, in its place there.
  std::string_view EmptyCommandLine;
  // The requests honoured only on a sound command line.
  std::span<const std::string_view> LastEndings;
  // The rest, into the parameters; the first bad value ends the reading.
  std::span<const std::string_view> Values;
};
const ReadingOrder& OptionReadingOrder();

}  // namespace cli
