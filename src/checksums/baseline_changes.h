#pragma once
// What changed between a baseline's listing and the same search run again:
// the files that came and went, and, for a command search (-x), each name
// that now runs another file.
#include <string>
#include <vector>

namespace checksums {

struct WinnerChange {
  std::string Name;  // the file name, as the new listing spells it
  std::string Now;   // the path that runs now
  std::string Was;   // the path that ran then
};

struct BaselineChanges {
  std::vector<std::string> New;   // in the order of the new listing
  std::vector<std::string> Gone;  // in the order of the baseline
  std::vector<WinnerChange> Winners;  // in the order of the new listing
};

// Compares two listings, each in search order. Paths, and the names of a
// command search, are compared as the file system compares them: exactly, or
// without regard to letter case (ignoreCase, Windows). With commands, the
// first path of a name is the one that runs; a name found in both listings
// whose first path differs is a winner change.
BaselineChanges CompareListings(const std::vector<std::string>& was,
                                const std::vector<std::string>& now, bool commands,
                                bool ignoreCase);

}  // namespace checksums
