/*
 * Builds the ordered list of directories that a search walks, and decides when the system's own
 * command-search rules apply. A PATH string is split and handed to the overload that takes ready
 * pieces; there DirListBuilder writes into the caller's dirs and drops repeats, so the order of
 * the Add calls is the search order.
 */
#include "pathenv/dir_list.h"

#include "pathenv/commands.h"
#include "pathenv/path_list.h"
#include "platform/filesystem.h"
#include "platform/process.h"

void BuildSearchDirs(const std::string& pathValue, bool searchCurrentDir,
                     const std::string& currentDir, bool caseSensitive, TVXStrList& dirs,
                     bool commandSearch) {
  TVXStrList pieces;
  for (const std::string& piece : SplitSearchPath(pathValue)) pieces.Add(piece);
  BuildSearchDirs(pieces, searchCurrentDir, currentDir, caseSensitive, dirs, commandSearch);
}

void BuildSearchDirs(const TVXStrList& pieces, bool searchCurrentDir,
                     const std::string& currentDir, bool caseSensitive, TVXStrList& dirs,
                     bool commandSearch) {
  pathenv::DirListBuilder list(dirs, caseSensitive);
  const std::string current = WithTrailingDelimiter(currentDir);
  // Added ahead of the pieces so that it keeps the first place: with "/cwd" current, the pieces
  // "/x", "/cwd", "/y" give "/cwd/", "/x/", "/y/".
  if (searchCurrentDir || (commandSearch && platform::CommandSearchStartsInCurrentDir()))
    list.Add(current);
  const bool emptyIsCurrent = commandSearch && platform::EmptyPathPieceIsCurrentDir();
  for (std::int32_t i = 0; i < pieces.Count(); ++i) {
    const std::string piece = pieces.GetItems(i);
    if (!piece.empty())
      list.Add(WithTrailingDelimiter(piece));
    else if (emptyIsCurrent)
      list.Add(current);
  }
}

TVXStrList GivenDirsInFull(const std::vector<std::string>& givenDirs) {
  TVXStrList dirs;
  for (const std::string& dir : givenDirs) dirs.Add(platform::ExpandFileName(dir));
  return dirs;
}

TVXStrList GivenDirsOnce(const std::vector<std::string>& givenDirs, bool caseSensitive) {
  const TVXStrList full = GivenDirsInFull(givenDirs);
  TVXStrList dirs;
  pathenv::DirListBuilder once(dirs, caseSensitive);
  // Made absolute first, so "a" and its full path meet as one directory here.
  for (std::int32_t i = 0; i < full.Count(); ++i)
    once.Add(WithoutTrailingDelimiter(full.GetItems(i)));
  return dirs;
}

bool IsCommandSearch(const TAppParams& p) {
  return p.CommandsOnly && p.GivenDirs.empty() && platform::SameEnvVarName(p.DirsVarName, "PATH");
}

std::vector<std::string> CommandExtensionsFor(const TAppParams& p) {
  // PATHEXT is read only under -x on a system whose commands have extensions; otherwise the list
  // is empty.
  if (!p.CommandsOnly || !platform::CommandsHaveExtensions()) return {};
  return CommandExtensions(platform::GetEnvVar("PATHEXT"));
}
