#pragma once
// Reading the command line: the options a parser found, applied to the
// parameters row by row in the option table's reading order, come to an
// outcome: the parameters for the run, a request that ends it, or a usage
// error. Nothing is written here; the application writes the outcome.
#include <cstdint>
#include <string>
#include <vector>

#include "cli/app_params.h"
#include "cli/option_row.h"
#include "cmdline/cmdline_parser.h"
#include "console/output.h"

namespace cli {

// The exit code of a command line that cannot be run.
inline constexpr int kUsageErrorExitCode = 2;

enum class ReadKind : std::int32_t {
  kRun,         // Params hold everything the command line asked for
  kEnding,      // the command line asks for Ends instead of a run
  kUsageError,  // Message says what is wrong with the command line
};

struct ReadOutcome {
  ReadKind Kind = ReadKind::kRun;
  Ending Ends = Ending::kHelp;  // kEnding: the request
  std::string Value;            // kEnding: the request's value (--generate's kind, as given)
  std::string Message;          // kUsageError: the message, lines joined by CR LF
  int ExitCode = 0;             // kUsageError: kUsageErrorExitCode
  // Shown before anything else, in order, whatever the kind.
  std::vector<std::string> Hints;
  // Where the texts go (with Params.ColorMode, how they look): read before
  // everything else, so that even a usage error is routed as asked.
  TStdOutContent StdOutContent = TStdOutContent::Everything;
  // For kRun every field the command line sets and the masks in Masks; for
  // the others the fields as far as the reading went (the output ones always).
  TAppParams Params;
};

// Reads the options clp parsed (registered by RegisterAppOptions,
// cli/option_table.h) into params, which hold the defaults and the lists
// (Masks must exist). argCount is the number of arguments after the
// program's name; none asks for the help. The first request or usage error
// in the reading order ends the reading: later options are not examined.
ReadOutcome ReadParams(const TVXCmdLineParser& clp, std::int32_t argCount, TAppParams params);

}  // namespace cli
