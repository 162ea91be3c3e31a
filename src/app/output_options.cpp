// The output options (--color, --json, -0, -q): read before anything is written,
// since they decide where even the first message goes and how it looks.
#include "app/app.h"
#include "cli/option_values.h"
#include "console/output_routing.h"

std::string TApp::ApplyOutputOptions() {
  const TVXCmdLineParser& clp = *CmdLineParser;
  TAppParams& p = AppParams;
  std::string error;
  if (clp.IsLongOptionSet("color") && !TryParseColorMode(clp.GetOptionValue("color"), p.ColorMode))
    error = "Invalid value for \"--color\" option: " + clp.GetOptionValue("color") +
            "\r\nExpected: \"auto\", \"always\" or \"never\".";
  const bool json = clp.IsLongOptionSet("json");
  const bool print0 = clp.IsOptionSet("0");
  if (json && print0) {
    if (error.empty()) error = "The options \"--json\" and \"-0\" cannot be used together.";
  } else {
    p.ListingFormat = json ? lfJson : (print0 ? lfPrint0 : lfText);
  }
  // Both ask for data alone on standard output, even when they clash; quiet
  // leaves standard output empty, every message going to standard error.
  const bool quiet = clp.IsOptionSet("q");
  RouteOutput(quiet ? TStdOutContent::Nothing
                    : (json || print0 ? TStdOutContent::DataOnly : TStdOutContent::Everything),
              p.ColorMode);
  return error;
}
