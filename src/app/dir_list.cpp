// The directories a search goes through: PATH's entries, each with a
// trailing delimiter, with -c the current directory in front, duplicates
// removed (the first occurrence stays).
#include "app/app.h"
#include "app/path_list.h"
#include "platform/process.h"

void TApp::BuildDirList() {
  TVXStrList& dirs = *AppParams.Dirs;
  TVXStrList pieces;
  SplitPathToList(pieces);
  for (std::int32_t i = 0; i < pieces.Count(); ++i) {
    const std::string piece = pieces.GetItems(i);
    if (!piece.empty()) dirs.Add(WithTrailingDelimiter(piece));
  }
  if (AppParams.SearchCurrentDir) {
    const std::string current = WithTrailingDelimiter(platform::GetCurrentDir());
    if (dirs.Count() == 0)
      dirs.Add(current);
    else
      dirs.Insert(0, current);
  }
  dirs.RemoveDuplicates(AppParams.CaseSensitive);
}
