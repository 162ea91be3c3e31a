/*
 * Looks paths up by key: each listing is turned into a set of folded keys and the other listing is
 * walked against it, so results keep the order of the list walked. For a command search, the first
 * path of each file name in one listing is then set against the first in the other. One Keys
 * object folds both sides of every comparison, while the reported paths keep their own spelling.
 */
#include "checksums/baseline_changes.h"

#include <unordered_map>
#include <unordered_set>

#include "search/file_info.h"
#include "text/utf8.h"

namespace checksums {

namespace {

// How a text is compared: exactly, or upper-cased as the file system folds it.
class Keys {
 public:
  explicit Keys(bool ignoreCase) : ignoreCase_(ignoreCase) {}
  std::string operator()(const std::string& text) const {
    return ignoreCase_ ? Utf8ToUpper(text) : text;
  }

 private:
  bool ignoreCase_;
};

// Paths that fold to the same key become one entry, so the set tells whether a path is present,
// not how often.
std::unordered_set<std::string> KeySet(const std::vector<std::string>& paths, const Keys& key) {
  std::unordered_set<std::string> set;
  for (const std::string& path : paths) set.insert(key(path));
  return set;
}

// Every path of list that other lacks, in list's order.
std::vector<std::string> Missing(const std::vector<std::string>& list,
                                 const std::unordered_set<std::string>& other, const Keys& key) {
  std::vector<std::string> missing;
  for (const std::string& path : list)
    if (!other.contains(key(path))) missing.push_back(path);
  return missing;
}

// The first path of every name, by the name's key.
std::unordered_map<std::string, std::string> FirstPaths(const std::vector<std::string>& paths,
                                                        const Keys& key) {
  std::unordered_map<std::string, std::string> first;
  // emplace leaves an existing entry alone, so the earliest path stays: usr/tool followed by
  // opt/tool keeps usr/tool.
  for (const std::string& path : paths) first.emplace(key(NamePart(path)), path);
  return first;
}

}  // namespace

BaselineChanges CompareListings(const std::vector<std::string>& was,
                                const std::vector<std::string>& now, bool commands,
                                bool ignoreCase) {
  const Keys key(ignoreCase);
  BaselineChanges changes;
  changes.New = Missing(now, KeySet(was, key), key);
  changes.Gone = Missing(was, KeySet(now, key), key);
  if (!commands) return changes;
  const std::unordered_map<std::string, std::string> ranThen = FirstPaths(was, key);
  std::unordered_set<std::string> seen;
  for (const std::string& path : now) {
    const std::string name = NamePart(path);
    const std::string nameKey = key(name);
    if (!seen.insert(nameKey).second) continue;  // only a name's first path runs
    const auto then = ranThen.find(nameKey);
    // The keys are compared, so with ignoreCase a path that differs only in letter case is no
    // change.
    if (then != ranThen.end() && key(then->second) != key(path))
      changes.Winners.push_back(WinnerChange{name, path, then->second});
  }
  return changes;
}

}  // namespace checksums
