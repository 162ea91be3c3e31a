/*
 * Builds the list of directories a search goes through. They come from the directories given
 * outright or, when there are none, from an environment variable's value split into pieces. Both
 * routes meet in the overload that takes pieces, which appends to the caller's list and removes
 * duplicates last.
 */
#include "app/dir_list.h"

#include "app/app.h"
#include "app/path_list.h"
#include "platform/filesystem.h"
#include "platform/process.h"

void BuildSearchDirs(const std::string& pathValue, bool searchCurrentDir,
                     const std::string& currentDir, bool caseSensitive, TVXStrList& dirs) {
  TVXStrList pieces;
  SplitPathToList(pathValue, pieces);
  BuildSearchDirs(pieces, searchCurrentDir, currentDir, caseSensitive, dirs);
}

void BuildSearchDirs(const TVXStrList& pieces, bool searchCurrentDir,
                     const std::string& currentDir, bool caseSensitive, TVXStrList& dirs) {
  for (std::int32_t i = 0; i < pieces.Count(); ++i) {
    const std::string piece = pieces.GetItems(i);
    // Empty pieces are dropped and do not stand for the current directory.
    if (!piece.empty()) dirs.Add(WithTrailingDelimiter(piece));
  }
  // Added after the pieces, so index 0 puts it ahead of them and of whatever dirs already held.
  if (searchCurrentDir) {
    const std::string current = WithTrailingDelimiter(currentDir);
    if (dirs.Count() == 0)
      dirs.Add(current);
    else
      dirs.Insert(0, current);
  }
  // Every entry ends with a delimiter, so C:\Tools and C:\Tools\ are one.
  dirs.RemoveDuplicates(caseSensitive);
}

TVXStrList GivenDirsInFull(const std::vector<std::string>& givenDirs) {
  TVXStrList dirs;
  for (const std::string& dir : givenDirs) dirs.Add(platform::ExpandFileName(dir));
  return dirs;
}

void TApp::BuildDirList() {
  const TAppParams& p = AppParams;
  // Left empty when unused: BuildSearchDirs reads it only under the same flag.
  const std::string currentDir = p.SearchCurrentDir ? platform::GetCurrentDir() : std::string();
  if (!p.GivenDirs.empty())
    BuildSearchDirs(GivenDirsInFull(p.GivenDirs), p.SearchCurrentDir, currentDir, p.CaseSensitive,
                    *p.Dirs);
  else
    BuildSearchDirs(platform::GetEnvVar(p.DirsVarName), p.SearchCurrentDir, currentDir,
                    p.CaseSensitive, *p.Dirs);
}
