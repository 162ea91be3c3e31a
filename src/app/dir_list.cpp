#include "app/dir_list.h"

#include "app/app.h"
#include "app/path_list.h"
#include "platform/process.h"

void BuildSearchDirs(const std::string& pathValue, bool searchCurrentDir,
                     const std::string& currentDir, bool caseSensitive, TVXStrList& dirs) {
  TVXStrList pieces;
  SplitPathToList(pathValue, pieces);
  for (std::int32_t i = 0; i < pieces.Count(); ++i) {
    const std::string piece = pieces.GetItems(i);
    if (!piece.empty()) dirs.Add(WithTrailingDelimiter(piece));
  }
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

void TApp::BuildDirList() {
  BuildSearchDirs(platform::GetEnvVar("PATH"), AppParams.SearchCurrentDir,
                  AppParams.SearchCurrentDir ? platform::GetCurrentDir() : std::string(),
                  AppParams.CaseSensitive, *AppParams.Dirs);
}
