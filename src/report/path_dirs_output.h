#pragma once
// The -ld listing: the entries of a search-path variable (or the --dir
// directories) as text lines, JSON lines or NUL-ended names.
#include <string>

#include "cli/app_params.h"
#include "support/str_list.h"

// Writes the entries of pathValue as they stand (empty pieces as empty lines,
// duplicates kept), sorted by name when p.SortBy is set, numbered with -n,
// each line coloured by the kind of directory and highlighted with -hus and
// -hus2. systemDir is the directory whose entries show in yellow.
void WritePathDirs(const std::string& pathValue, const TAppParams& p, const std::string& systemDir);
// The same for entries already split (the directories of --dir).
void WritePathDirs(TVXStrList dirs, const TAppParams& p, const std::string& systemDir);
