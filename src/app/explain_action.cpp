// --explain: the command search for each name given, explained.
#include "app/app.h"
#include "pathenv/explain.h"
#include "platform/process.h"
#include "report/explain_output.h"
#include "report/result_output.h"
#include "support/time_logger.h"

void TApp::ExplainNames() {
  StartGlobalTimer();
  const TAppParams& p = AppParams;
  const pathenv::SearchRules rules =
      pathenv::SystemSearchRules(platform::GetEnvVar("PATH"), p.CaseSensitive);
  std::vector<pathenv::Explanation> explanations;
  bool allRun = true;
  for (std::int32_t i = 0; i < p.Masks->Count(); ++i) {
    explanations.push_back(pathenv::ExplainCommand(p.Masks->GetItems(i), rules));
    // The explanation is made before this test, so a name that fails does not keep later ones from
    // being explained.
    allRun = allRun && explanations.back().Runs();
  }
  // Set before the quiet check, so -q still answers through the exit code. With no names at all it
  // is 0.
  SetExitCode(allRun ? 0 : 2);
  if (p.Quiet) return;
  report::WriteExplanations(explanations, p);
  if (p.ListingFormat == lfJson) WriteJsonSummary(report::ShownTotals{}, *Logger);
}
