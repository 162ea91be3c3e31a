// The run's answers about the search path itself: the directory list a search
// goes through, the -ld listing and the --path-check report.
#include "app/app.h"
#include "console/output.h"
#include "pathenv/dir_list.h"
#include "pathenv/path_check.h"
#include "platform/filesystem.h"
#include "platform/process.h"
#include "report/path_check_output.h"
#include "report/path_dirs_output.h"
#include "report/result_output.h"
#include "support/time_logger.h"

void TApp::BuildDirList() {
  const TAppParams& p = AppParams;
  // -x needs the current directory too (an empty piece, Windows' first place).
  const std::string currentDir = platform::GetCurrentDir();
  if (!p.GivenDirs.empty())
    BuildSearchDirs(GivenDirsInFull(p.GivenDirs), p.SearchCurrentDir, currentDir, p.CaseSensitive,
                    *p.Dirs, false);
  else
    BuildSearchDirs(platform::GetEnvVar(p.DirsVarName), p.SearchCurrentDir, currentDir,
                    p.CaseSensitive, *p.Dirs, IsCommandSearch(p));
}

void TApp::ListPathDirs() {
  const TAppParams& p = AppParams;
  StartGlobalTimer();
  if (!p.GivenDirs.empty())
    WritePathDirs(GivenDirsOnce(p.GivenDirs, p.CaseSensitive), p, platform::GetSystemDir());
  else
    WritePathDirs(platform::GetEnvVar(p.DirsVarName), p, platform::GetSystemDir());
  // --json ends with its summary here too: no files, so no size either.
  if (p.ListingFormat == lfJson) WriteJsonSummary(TShownTotals{}, *Logger);
}

void TApp::CheckPathDirs() {
  StartGlobalTimer();
  const TAppParams& p = AppParams;
  const std::string& name = p.DirsVarName;  // PATH unless --var names another
  std::vector<pathenv::PathPieceCheck> checks;
  if (!p.GivenDirs.empty()) {
    // --dir: those directories, as -ld lists them.
    const TVXStrList dirs = GivenDirsInFull(p.GivenDirs);
    std::vector<std::string> pieces;
    for (std::int32_t i = 0; i < dirs.Count(); ++i) pieces.push_back(dirs.GetItems(i));
    checks = pathenv::CheckPathPieces(pieces, p.CaseSensitive);
  } else {
    checks = pathenv::CheckPathValue(platform::GetEnvVar(name), p.CaseSensitive);
  }
  SetExitCode(!checks.empty() && pathenv::PiecesPass(checks) ? 0 : 2);
  if (p.Quiet) return;
  if (checks.empty())
    Messages().WriteLn(name + (platform::IsEnvVarSet(name) ? " is empty." : " is not set."));
  else
    report::WritePathCheck(checks, p);
  // --json ends with its summary here too: no files, so no size either.
  if (p.ListingFormat == lfJson) WriteJsonSummary(TShownTotals{}, *Logger);
}
