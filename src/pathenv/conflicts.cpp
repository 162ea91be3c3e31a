#include "pathenv/conflicts.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/collation.h"
#include "platform/file_identity.h"
#include "platform/filesystem.h"
#include "search/file_info.h"
#include "support/quick_sort.h"
#include "text/utf8.h"

namespace {

// The found paths of one name, in search order.
struct NameGroup {
  std::string Name;
  std::vector<std::string> Paths;
};

std::vector<NameGroup> GroupByName(const TVXStrList& names) {
  std::vector<NameGroup> groups;
  std::unordered_map<std::string, std::size_t> index;
  const bool ignoreCase = platform::FileNamesIgnoreCase();
  for (std::int32_t i = 0; i < names.Count(); ++i) {
    const std::string path = names.GetItems(i);
    std::string name = NamePart(path);
    const std::string key = ignoreCase ? Utf8ToUpper(name) : name;
    const auto [it, added] = index.emplace(key, groups.size());
    if (added) groups.push_back(NameGroup{std::move(name), {}});
    groups[it->second].Paths.push_back(path);
  }
  return groups;
}

// Leaves out every path that is the same file as an earlier one of its group
// (a path whose identity cannot be read stays: nothing says it is the same).
void DropSameFiles(NameGroup& group) {
  std::vector<platform::FileIdentity> seen;
  std::vector<std::string> kept;
  for (std::string& path : group.Paths) {
    const auto id = platform::GetFileIdentity(path);
    if (id) {
      bool same = false;
      for (const auto& s : seen) same = same || s == *id;
      if (same) continue;
      seen.push_back(*id);
    }
    kept.push_back(std::move(path));
  }
  group.Paths = std::move(kept);
}

}  // namespace

TFileInfoArray BuildConflictList(const TVXStrList& Names, const TConflictOptions& Options) {
  std::vector<NameGroup> groups;
  for (NameGroup& group : GroupByName(Names)) {
    if (group.Paths.size() < 2) continue;
    DropSameFiles(group);
    if (group.Paths.size() < 2) continue;
    groups.push_back(std::move(group));
    if (Options.LimitMode == lmFirst && Options.LimitCount > 0 &&
        groups.size() >= static_cast<std::size_t>(Options.LimitCount))
      break;
  }

  // Every entry's information, read in one go; each group keeps where its
  // entries start.
  TVXStrList flat;
  std::vector<std::pair<std::size_t, std::size_t>> ranges;  // first entry, count
  for (const NameGroup& group : groups) {
    ranges.emplace_back(static_cast<std::size_t>(flat.Count()), group.Paths.size());
    for (const std::string& path : group.Paths) flat.Add(path);
  }
  TFileInfoArray entries;
  FillFileInfoArray(flat, entries, Options.Threads, Options.Stop);

  // The order of the names: the program's own quicksort over the groups.
  std::vector<std::size_t> order(groups.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  auto compare = [&](std::int64_t a, std::int64_t b) -> std::int32_t {
    const std::size_t ga = order[static_cast<std::size_t>(a)];
    const std::size_t gb = order[static_cast<std::size_t>(b)];
    if (Options.SortBy == sbName) {
      const int c = platform::CompareLocaleText(groups[ga].Name, groups[gb].Name,
                                                !Options.CaseSensitive);
      return Options.Ascending ? c : -c;
    }
    return CompareFileInfo(entries[ranges[ga].first], entries[ranges[gb].first], Options.SortBy,
                           Options.Ascending);
  };
  if (Options.SortBy != sbNone)
    QuickSortPositions(static_cast<std::int64_t>(order.size()), compare,
                       [&](std::int64_t a, std::int64_t b) {
                         std::swap(order[static_cast<std::size_t>(a)],
                                   order[static_cast<std::size_t>(b)]);
                       });
  std::size_t firstGroup = 0;
  if (Options.LimitMode == lmLast)
    firstGroup = static_cast<std::size_t>(
        FirstShownPosition(order.size(), Options.LimitMode, Options.LimitCount) - 1);

  TFileInfoArray out;
  for (std::size_t k = firstGroup; k < order.size(); ++k) {
    const auto [first, count] = ranges[order[k]];
    for (std::size_t i = 0; i < count; ++i) {
      TFileExtInfo entry = std::move(entries[first + i]);
      entry.Shadowed = i > 0;
      out.push_back(std::move(entry));
    }
  }
  return out;
}
