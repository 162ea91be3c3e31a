// ProcessOptions: what the command line came to (cli/read_params.h), written:
// the output routed as it asks, its hints, then the ending, the usage error
// or, for a run, the parameters into AppParams.
#include <string>
#include <utility>

#include "app/app.h"
#include "cli/read_params.h"
#include "console/output.h"
#include "console/output_routing.h"

void TApp::ProcessOptions() {
  cli::ReadOutcome outcome = cli::ReadParams(*CmdLineParser, ArgCount(), std::move(AppParams));
  AppParams = std::move(outcome.Params);
  // Where texts go is settled before the first is written.
  RouteOutput(outcome.StdOutContent, AppParams.ColorMode);
  for (const std::string& hint : outcome.Hints) DisplayHint(hint);
  switch (outcome.Kind) {
    case cli::ReadKind::kRun:
      return;
    case cli::ReadKind::kUsageError:
      DisplayErrorAndExit(outcome.Message, outcome.ExitCode);
      return;
    case cli::ReadKind::kEnding:
      break;
  }
  switch (outcome.Ends) {
    case cli::Ending::kVersionShort:
      Output().Write(VersionStr(false));
      SetExitCode(0);
      Terminate();
      return;
    case cli::Ending::kHelp:
      DisplayHelpAndExit(0);
      return;
    case cli::Ending::kBanner:
      DisplayBannerAndExit(0);
      return;
    case cli::Ending::kHomePage:
    case cli::Ending::kHelpPage:
      OpenPageAndExit(outcome.Ends == cli::Ending::kHomePage);
      return;
    case cli::Ending::kGenerate:
      GenerateAndExit(outcome.Value);
      return;
  }
}

void TApp::OpenPageAndExit(bool home) {
  std::string reason;
  if (home ? GoToHomePage(reason) : GoToHelpPage(reason)) {
    SetExitCode(0);
  } else {
    DisplayError("Cannot open " + (home ? HomePage : HelpPage) + " in a browser: " + reason);
    SetExitCode(1);
  }
  Terminate();
}
