#include "pathenv/conflicts.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pathenv/commands.h"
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

// What the entries of one group share: the name, or the command it stands for.
std::string GroupKey(const std::string& name, const pathenv::ConflictOptions& options) {
  if (!options.Commands) return platform::FileNamesIgnoreCase() ? Utf8ToUpper(name) : name;
  std::string_view command = name;
  const std::vector<std::string>& extensions = options.CommandExtensions;
  if (CommandExtensionIndex(name, extensions) < extensions.size())
    command = command.substr(0, command.rfind('.'));
  return platform::CommandNamesIgnoreCase() ? Utf8ToUpper(command) : std::string(command);
}

// A command's entries in the order the command search tries them: by
// directory, as the search reached them, then by the extension's place.
void InRunOrder(NameGroup& group, const std::vector<std::string>& extensions) {
  struct Place {
    std::size_t Dir, Ext;
  };
  std::vector<std::string> dirs;  // in the order first reached
  std::vector<Place> places;
  for (const std::string& path : group.Paths) {
    const std::string name = NamePart(path);
    const std::string dir = path.substr(0, path.size() - name.size());
    const auto found = std::find(dirs.begin(), dirs.end(), dir);
    places.push_back({static_cast<std::size_t>(found - dirs.begin()),
                      CommandExtensionIndex(name, extensions)});
    if (found == dirs.end()) dirs.push_back(dir);
  }
  std::vector<std::size_t> order(group.Paths.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return places[a].Dir != places[b].Dir ? places[a].Dir < places[b].Dir
                                          : places[a].Ext < places[b].Ext;
  });
  std::vector<std::string> paths;
  for (const std::size_t i : order) paths.push_back(std::move(group.Paths[i]));
  group.Paths = std::move(paths);
  group.Name = NamePart(group.Paths.front());
}

std::vector<NameGroup> GroupByName(const TVXStrList& names,
                                   const pathenv::ConflictOptions& options) {
  std::vector<NameGroup> groups;
  std::unordered_map<std::string, std::size_t> index;
  for (std::int32_t i = 0; i < names.Count(); ++i) {
    const std::string path = names.GetItems(i);
    std::string name = NamePart(path);
    const auto [it, added] = index.emplace(GroupKey(name, options), groups.size());
    if (added) groups.push_back(NameGroup{std::move(name), {}});
    groups[it->second].Paths.push_back(path);
  }
  if (options.Commands && !options.CommandExtensions.empty())
    for (NameGroup& group : groups) InRunOrder(group, options.CommandExtensions);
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

TFileInfoArray BuildConflictList(const TVXStrList& Names, const pathenv::ConflictOptions& Options) {
  std::vector<NameGroup> groups;
  for (NameGroup& group : GroupByName(Names, Options)) {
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
