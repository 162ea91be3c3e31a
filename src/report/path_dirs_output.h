#pragma once
// The -ld listing: the entries of a search-path variable (or the --dir
// directories) as text lines, JSON lines or NUL-ended names.
#include <string>
#include <vector>

#include "cli/app_params.h"
#include "pathenv/path_check.h"
#include "support/str_list.h"

// Per entry, in the order given, what -n adds after it on Windows: where it
// comes from and what is wrong with it (pathenv::TracePathOrigins'
// PieceIssues). Entries of the same text carry the same marks, so a sorted
// listing finds each entry's marks by its text. Empty: no marks.
using PathDirMarks = std::vector<std::vector<pathenv::PathIssue>>;

// Writes the entries of pathValue as they stand (empty pieces as empty lines,
// duplicates kept), sorted by name when p.SortBy is set, numbered with -n,
// each line coloured by the kind of directory and highlighted with -hus and
// -hus2. systemDir is the directory whose entries show in yellow.
void WritePathDirs(const std::string& pathValue, const TAppParams& p, const std::string& systemDir);
// The same for entries already split (the directories of --dir), each
// followed by its marks: on a text line two spaces and the marks' texts in
// brackets, joined by ", " ("  [from the user PATH]"), dark grey on a
// terminal and a warning yellow; with --json an "origin" array of states
// (state, severity, message); nothing with -0.
void WritePathDirs(TVXStrList dirs, const TAppParams& p, const std::string& systemDir,
                   const PathDirMarks& marks = {});
