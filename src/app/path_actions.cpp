// The run's answers about the search path itself: the directory list a search
// goes through, the -ld listing and the --path-check report.
#include "app/app.h"
#include "console/output.h"
#include "pathenv/dir_list.h"
#include "pathenv/path_check.h"
#include "pathenv/path_list.h"
#include "pathenv/path_origin.h"
#include "pathenv/path_shadowing.h"
#include "platform/filesystem.h"
#include "platform/process.h"
#include "platform/stored_environment.h"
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

namespace {

// Where each piece of the process's PATH comes from, where the system keeps
// PATH values of its own; nothing for --dir or another variable.
bool TracesOrigins(const TAppParams& p) {
  return platform::HasStoredEnvironment() && p.GivenDirs.empty() &&
         platform::SameEnvVarName(p.DirsVarName, "PATH");
}

pathenv::PathOrigins StoredPathOrigins(const std::vector<std::string>& pieces) {
  using platform::EnvironmentStore;
  return pathenv::TracePathOrigins(
      pieces, platform::ReadStoredEnvValue(EnvironmentStore::kSystem, "Path"),
      platform::ReadStoredEnvValue(EnvironmentStore::kUser, "Path"),
      platform::ExpandEnvironmentText);
}

}  // namespace

void TApp::ListPathDirs() {
  const TAppParams& p = AppParams;
  StartGlobalTimer();
  TVXStrList dirs;
  if (!p.GivenDirs.empty())
    dirs = GivenDirsOnce(p.GivenDirs, p.CaseSensitive);
  else
    SplitPathToList(platform::GetEnvVar(p.DirsVarName), dirs);
  // -n marks where each piece comes from, as --path-check does, when some
  // piece comes from a stored value at all.
  PathDirMarks marks;
  if (p.ShowFileNumbers && p.ListingFormat != lfPrint0 && TracesOrigins(p)) {
    pathenv::PathOrigins origins = StoredPathOrigins(dirs.ToArray());
    if (origins.AnyStored) marks = std::move(origins.PieceIssues);
  }
  WritePathDirs(std::move(dirs), p, platform::GetSystemDir(), marks);
  // --json ends with its summary here too: no files, so no size either.
  if (p.ListingFormat == lfJson) WriteJsonSummary(report::ShownTotals{}, *Logger);
}

void TApp::CheckPathDirs() {
  StartGlobalTimer();
  const TAppParams& p = AppParams;
  const std::string& name = p.DirsVarName;  // PATH unless --var names another
  std::vector<std::string> pieces;
  if (!p.GivenDirs.empty()) {
    // --dir: those directories, as -ld lists them.
    const TVXStrList dirs = GivenDirsInFull(p.GivenDirs);
    for (std::int32_t i = 0; i < dirs.Count(); ++i) pieces.push_back(dirs.GetItems(i));
  } else {
    pieces = SplitSearchPath(platform::GetEnvVar(name));
  }
  std::vector<pathenv::PathPieceCheck> checks = pathenv::CheckPathPieces(pieces, p.CaseSensitive);
  // Where each piece of the process's PATH comes from, where the system
  // keeps PATH values of its own.
  pathenv::PathOrigins origins;
  if (TracesOrigins(p)) {
    origins = StoredPathOrigins(pieces);
    for (std::size_t i = 0; i < checks.size(); ++i)
      for (pathenv::PathIssue& issue : origins.PieceIssues[i])
        checks[i].Issues.push_back(std::move(issue));
  }
  SetExitCode(!checks.empty() && pathenv::PiecesPass(checks) ? 0 : 2);
  if (p.Quiet) return;
  if (checks.empty())
    Messages().WriteLn(name + (platform::IsEnvVarSet(name) ? " is empty." : " is not set."));
  else
    report::WritePathCheck(checks, p);
  // The audit reads whole directories: only when someone reads the answer.
  // Any piece it could flag as unsafe already is, so the exit code stays.
  report::WritePathValueIssues(origins.ValueIssues, p);
  if (!checks.empty()) report::WriteShadowFindings(pathenv::FindShadowedCommands(pieces), p);
  // --json ends with its summary here too: no files, so no size either.
  if (p.ListingFormat == lfJson) WriteJsonSummary(report::ShownTotals{}, *Logger);
}
