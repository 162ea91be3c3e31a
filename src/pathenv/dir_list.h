#pragma once
// The directories a search goes through, and the -ld listing of PATH.
#include <string>
#include <vector>

#include "cli/app_params.h"
#include "support/str_list.h"

// Appends to dirs the non-empty pieces of pathValue (SplitSearchPath), each
// with a trailing delimiter; with searchCurrentDir the current directory goes
// in front. A directory spelt another way (DirIdentityKey) is added once, at
// its first place and in its first spelling; letter case counts on Linux,
// and on Windows with caseSensitive.
//
// commandSearch (-x) takes the directories the system searches for a
// command: on Linux an empty piece stands for the current directory; on
// Windows the current directory comes first unless the environment says not
// to (platform::CommandSearchStartsInCurrentDir).
void BuildSearchDirs(const std::string& pathValue, bool searchCurrentDir,
                     const std::string& currentDir, bool caseSensitive, TVXStrList& dirs,
                     bool commandSearch = false);
// The same for entries already split (the directories of --dir).
void BuildSearchDirs(const TVXStrList& pieces, bool searchCurrentDir,
                     const std::string& currentDir, bool caseSensitive, TVXStrList& dirs,
                     bool commandSearch = false);

// Whether the search is the system's command search (-x along PATH itself):
// only then do its rules apply (the current directory, an empty piece, the
// command extensions). With --var naming another variable, or --dir, -x
// only keeps the files that may run.
bool IsCommandSearch(const TAppParams& p);

// -x: the extensions that make a file a command (Windows' PATHEXT); none on
// Linux or without -x.
std::vector<std::string> CommandExtensionsFor(const TAppParams& p);

// The --dir directories made absolute against the current directory, in the
// order given, duplicates kept.
TVXStrList GivenDirsInFull(const std::vector<std::string>& givenDirs);

// The --dir directories as -ld lists them: GivenDirsInFull without a
// trailing delimiter (but the root's), each directory once (DirIdentityKey:
// another spelling of it, letter case as BuildSearchDirs compares it) at
// its first place.
TVXStrList GivenDirsOnce(const std::vector<std::string>& givenDirs, bool caseSensitive);
