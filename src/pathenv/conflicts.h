#pragma once
// --conflicts: the names found in more than one directory, each name's
// entries together, the one that runs first and the shadowed ones after it.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/app_enums.h"
#include "records/file_results.h"
#include "support/str_list.h"

namespace pathenv {

struct ConflictOptions {
  bool CaseSensitive = false;  // -cs, for the name sort
  TSortBy SortBy = sbNone;
  bool Ascending = true;
  TLimitMode LimitMode = lmNone;
  std::int32_t LimitCount = 0;
  unsigned Threads = 1;
  const std::atomic<bool>* Stop = nullptr;  // Ctrl-C: the files' status is read no further
  // -x: the names are commands, grouped as the command search finds them:
  // letter case as it compares names (platform::CommandNamesIgnoreCase), and
  // a name with one of CommandExtensions (Windows' PATHEXT) standing for the
  // command without it, so "tool.bat" and "tool.exe" are one command. Its
  // entries are in the order the search tries them: directory by directory
  // (as the search reached them), in one directory by the extension's place.
  bool Commands = false;
  std::vector<std::string> CommandExtensions;
};

}  // namespace pathenv

// From the found paths in search order (duplicates removed), the entries of
// every name found in more than one directory. Names are compared as the file
// system compares them (letter case counts on Linux), commands as the
// command search does (Options.Commands); an entry that is the
// same file as an earlier one of its name (same device and inode, same volume
// and file index) is left out. A name's entries keep their search order, the
// first one not shadowed and every later one Shadowed; the names come in the
// order of their first entries. The limits count names: the first N are those
// found first, then sorted; the last N are taken after sorting. Sorting orders
// the names by their first entry (by name, size or a time); the entries of a
// name stay as they are.
TFileInfoArray BuildConflictList(const TVXStrList& Names, const pathenv::ConflictOptions& Options);
