#include "search/file_searcher.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_set>
#include <utility>

#include "platform/filesystem.h"
#include "search/collect.h"
#include "search/dir_scan.h"
#include "search/listing.h"
#include "search/listing_cache.h"
#include "search/file_info.h"
#include "support/parallel_work.h"
#include "support/strings.h"
#include "text/utf8.h"

namespace {

// The input's directory, trimmed; empty when there is none to search (blank,
// missing, not a directory). With id, the directory's identity is read by the
// same look.
std::string SearchableDir(const TFSItem& item,
                          std::optional<platform::FileIdentity>* id = nullptr) {
  std::string dir = Trim(item.Dir);
  if (dir.empty()) return {};
  const bool exists =
      id != nullptr ? platform::DirectoryExists(dir, *id) : platform::DirectoryExists(dir);
  return exists ? dir : std::string();
}

constexpr std::size_t kNoInput = static_cast<std::size_t>(-1);

// What the search knows of its inputs' directories before it starts. An
// input without a tree walk whose directory is the one an earlier such input
// names (another spelling of it, a link to it) finds the files that earlier
// input found there, so its masks' matches are taken over instead of listing
// the directory again: each match keeps its name under this input's own
// directory, and everything after the listing (the filter, the limit, the
// file information) runs for it as for any input.
struct InputDirs {
  std::vector<std::string> Dirs;   // SearchableDir of each input
  std::vector<std::size_t> SameAs;  // the earlier input listing the same directory, or kNoInput
  std::vector<bool> ListedAgain;    // a later input takes over this one's matches
};

InputDirs LookAtInputDirs(const std::vector<TFSItem>& items) {
  InputDirs dirs;
  dirs.Dirs.resize(items.size());
  dirs.SameAs.assign(items.size(), kNoInput);
  dirs.ListedAgain.assign(items.size(), false);
  // Identities matter only when one directory can come twice.
  const bool identify = items.size() > 1;
  std::map<platform::FileIdentity, std::size_t> firstWithId;
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::optional<platform::FileIdentity> id;
    dirs.Dirs[i] = SearchableDir(items[i], identify ? &id : nullptr);
    if (dirs.Dirs[i].empty() || !id || items[i].RecurseDepth != 0) continue;
    const auto [it, added] = firstWithId.emplace(*id, i);
    if (added) continue;
    dirs.SameAs[i] = it->second;
    dirs.ListedAgain[it->second] = true;
  }
  return dirs;
}

// The matches found in fromDir, named under toDir instead; false (paths left
// as they were) when a match does not lie in fromDir itself.
bool RenameMatches(const std::string& fromDir, const std::string& toDir,
                   const std::vector<std::string>& found, std::vector<std::string>& paths) {
  const std::string from = search::FoundPathPrefix(fromDir);
  const std::string to = search::FoundPathPrefix(toDir);
  std::vector<std::string> renamed;
  renamed.reserve(found.size());
  for (const std::string& path : found) {
    if (path.size() < from.size() || path.compare(0, from.size(), from) != 0) return false;
    renamed.push_back(to + path.substr(from.size()));
  }
  paths = std::move(renamed);
  return true;
}

// The files of each input's masks, found by listing its directory or taken
// over from the earlier input that names the same directory.
class InputMatches {
 public:
  // lookUp: which inputs ask their directories for each name.
  InputMatches(const std::vector<TFSItem>& items, std::vector<bool> lookUp)
      : items_(items), dirs_(LookAtInputDirs(items)), lookUp_(std::move(lookUp)) {}

  const InputDirs& Dirs() const { return dirs_; }

  // Hands the files mask matches for input i to onFile (CollectFiles' files,
  // in its order), reading the directory (or asking it for the name) only
  // when no earlier input did; false when onFile or the cache's stop flag
  // ended the run.
  bool Each(search::ListingCache& cache, std::size_t i, const std::string& mask,
            const search::FileFoundFunc& onFile) {
    const std::string& dir = dirs_.Dirs[i];
    if (items_[i].RecurseDepth > 0)
      return search::EachMatchingFile(cache, mask, dir, items_[i].RecurseDepth, true, true,
                                      onFile);
    // One directory's matches: small enough to gather first.
    std::vector<std::string> paths;
    const std::size_t earlier = dirs_.SameAs[i];
    bool taken = false;
    if (earlier != kNoInput) {
      const auto it = matchesOf_.find({earlier, mask});
      taken = it != matchesOf_.end() && RenameMatches(dirs_.Dirs[earlier], dir, it->second, paths);
    }
    const std::string prefix = search::FoundPathPrefix(dir);
    if (!taken && lookUp_[i]) {
      for (const std::string& name :
           search::LookedUpNames(cache, mask, search::WalkStart(dir), true))
        paths.push_back(prefix + name);
    } else if (!taken) {
      CollectFiles(cache, mask, dir, paths, 0, true, true);
    }
    if (dirs_.ListedAgain[i]) matchesOf_[{i, mask}] = paths;
    for (const std::string& path : paths)
      if (!onFile(path, path.substr(prefix.size()))) return false;
    return true;
  }

 private:
  const std::vector<TFSItem>& items_;
  const InputDirs dirs_;
  const std::vector<bool> lookUp_;
  // The matches of the inputs in ListedAgain, by input and mask, as listed.
  std::map<std::pair<std::size_t, std::string>, std::vector<std::string>> matchesOf_;
};

// Which found paths repeat one found before, as removing duplicates from
// the whole list would see it (letter case ignored where the file system
// ignores it), without remembering every path. Within one input every mask
// walks the same directories, so a file repeats exactly when an earlier mask
// of the input matches its name too (or, ignoring case, when it follows a
// name of its directory that differs only in case). Paths of two inputs meet
// only when one input's directory is the other's or lies in its tree, spelt
// the same: only such inputs remember their paths.
class Repeats {
 public:
  Repeats(const std::vector<TFSItem>& items, const InputDirs& dirs)
      : ignoreCase_(platform::FileNamesIgnoreCase()), meets_(items.size(), false) {
    std::vector<std::string> prefixes(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
      if (!dirs.Dirs[i].empty()) prefixes[i] = Fold(search::FoundPathPrefix(dirs.Dirs[i]));
    for (std::size_t a = 0; a < items.size(); ++a)
      for (std::size_t b = a + 1; b < items.size(); ++b)
        if (!prefixes[a].empty() && !prefixes[b].empty() &&
            (Within(prefixes[a], items[a].RecurseDepth, prefixes[b]) ||
             Within(prefixes[b], items[b].RecurseDepth, prefixes[a])))
          meets_[a] = meets_[b] = true;
  }

  // Before the files of each mask.
  void StartMask() { previous_.clear(); }

  // Whether path (named name) found by masks[mask] of input repeats a path
  // found before.
  bool Check(search::ListingCache& cache, std::size_t input, const std::vector<std::string>& masks,
             std::size_t mask, const std::string& path, const std::string& name) {
    if (meets_[input]) return !seen_.insert(Fold(path)).second;
    for (std::size_t k = 0; k < mask; ++k)
      if (cache.MaskFor(masks[k]).Matches(name)) return true;
    if (!ignoreCase_) return false;
    std::string folded = Fold(path);
    const bool repeated = folded == previous_;
    previous_ = std::move(folded);
    return repeated;
  }

 private:
  std::string Fold(const std::string& path) const {
    return ignoreCase_ ? Utf8ToUpper(path) : path;
  }
  // Whether a path found below prefix, depth levels down, can be one found
  // below other: other is prefix itself, or a directory in its tree.
  static bool Within(const std::string& prefix, std::uint16_t depth, const std::string& other) {
    if (other.size() < prefix.size() || other.compare(0, prefix.size(), prefix) != 0) return false;
    const auto levels = std::count(other.begin() + static_cast<std::ptrdiff_t>(prefix.size()),
                                   other.end(), platform::PathDelimiter());
    return levels <= depth;
  }

  const bool ignoreCase_;
  std::vector<bool> meets_;
  std::unordered_set<std::string> seen_;
  std::string previous_;
};

// The input's masks, trimmed, blank ones left out, in order.
std::vector<std::string> UsedMasks(const TFSItem& item) {
  std::vector<std::string> masks;
  for (const std::string& mask : item.Masks) {
    std::string trimmed = Trim(mask);
    if (!trimmed.empty()) masks.push_back(std::move(trimmed));
  }
  return masks;
}


constexpr std::size_t kInputsPerThread = 8;

}  // namespace

TVXFileSearcher::TVXFileSearcher() { Clear(); }

TVXFileSearcher::~TVXFileSearcher() { Clear(); }

std::int32_t TVXFileSearcher::AddInput(const std::string& Dir,
                                       const std::vector<std::string>& Masks,
                                       std::uint16_t RecurseDepth) {
  TFSItem item;
  item.Dir = Dir;
  item.RecurseDepth = RecurseDepth;
  item.Masks = Masks;
  Items_.push_back(std::move(item));
  return static_cast<std::int32_t>(Items_.size()) - 1;
}

bool TVXFileSearcher::SearchInputs(const ResultSink& take, bool findDuplicates) {
  std::int32_t resultCount = 0;
  auto mayContinue = [&] { return FileCountLimit == 0 || FileCountLimit > resultCount; };
  // One cache for the whole search, so every mask is parsed once; the
  // entries of a directory are kept only while its input's masks run.
  search::ListingCache cache(false, MasksCaseSensitive);
  cache.SetStop(Stop);
  cache.SetWalkThreads(Threads);
  const std::vector<bool> lookUp = InputsLookingUp();
  InputMatches inputMatches(Items_, lookUp);
  const InputDirs& inputDirs = inputMatches.Dirs();
  std::optional<Repeats> repeats;
  if (findDuplicates) repeats.emplace(Items_, inputDirs);
  bool ended = false;  // by take
  // False when the search ends here.
  auto searchInput = [&](std::size_t i, search::ListingAhead ahead) {
    const std::string& dir = inputDirs.Dirs[i];
    if (dir.empty()) return true;
    const std::vector<std::string> masks = UsedMasks(Items_[i]);
    // Several masks over one directory list it once. A tree is walked again
    // for each mask: keeping its listings would cost memory by the path.
    cache.SetKeepDirs(masks.size() > 1 && Items_[i].RecurseDepth == 0);
    cache.Prime(std::move(ahead));
    for (std::size_t j = 0; j < masks.size(); ++j) {
      if (!mayContinue()) break;
      if (StopRequested()) return false;
      if (repeats) repeats->StartMask();
      bool limitReached = false;
      const bool whole = inputMatches.Each(
          cache, i, masks[j], [&](const std::string& path, const std::string& name) {
            if (Accept && !Accept(path)) return true;
            ++resultCount;
            const bool repeated = repeats && repeats->Check(cache, i, masks, j, path, name);
            if (!take(i, path, repeated)) return !(ended = true);
            limitReached = !mayContinue();
            return !limitReached;
          });
      if (ended || (!whole && !limitReached) || StopRequested()) return false;
    }
    cache.ForgetDirs();
    return true;
  };

  // Under a first-N limit the search stops early, so nothing is read ahead;
  // otherwise the inputs' directories are listed on the threads, a few ahead
  // of the one being searched, and searched in order as before.
  // A thread is worth starting for every eight directories or so: a short
  // PATH is read sooner than threads start.
  const unsigned threads =
      std::min<std::size_t>(Threads, Items_.size() / kInputsPerThread);
  if (threads <= 1 || FileCountLimit != 0) {
    for (std::size_t i = 0; i < Items_.size(); ++i)
      if (StopRequested() || !searchInput(i, search::ListingAhead())) return false;
    return true;
  }
  // Ends the reading ahead when the search ends early.
  std::atomic<bool> halt{false};
  RunInOrder<search::ListingAhead>(
      Items_.size(), threads, 2 * static_cast<std::size_t>(threads),
      [this, &inputDirs, &lookUp](std::size_t i) {
        // A tree's walk lists its directories itself, as it goes, a
        // directory listed before is not read again, and one asked for its
        // names is not listed at all.
        const std::string& dir = inputDirs.Dirs[i];
        if (Items_[i].RecurseDepth > 0 || dir.empty() || inputDirs.SameAs[i] != kNoInput ||
            lookUp[i])
          return search::ListingAhead();
        return search::ReadListingAhead(dir);
      },
      [&](std::size_t i, search::ListingAhead& ahead) {
        if (StopRequested() || !searchInput(i, std::move(ahead))) halt = true;
      },
      &halt);
  return !halt;
}

void TVXFileSearcher::Search() {
  // Only size and times are kept, so the name parts are never worked out.
  TFileInfoReader infoReader;
  SearchInputs(
      [&](std::size_t input, const std::string& path, bool) {
        TFSResultItem result;
        result.FileName = path;
        if (ResultInfoMode == rimFileInfo) {
          TFileInfoRec info;
          infoReader.Read(result.FileName, info);
          result.FileSize = info.Size;
          result.LastWriteTime = info.LastWriteTime;
          result.LastAccessTime = info.LastAccessTime;
          result.CreationTime = info.CreationTime;
          result.HasInfo = true;
        }
        Items_[input].Results.push_back(std::move(result));
        return true;
      },
      false);
}

bool TVXFileSearcher::SearchEach(const std::function<bool(const std::string& fileName)>& onFound) {
  return SearchInputs(
      [&](std::size_t, const std::string& path, bool repeated) {
        return repeated || onFound(path);
      },
      true);
}

bool TVXFileSearcher::AnyFileFound() {
  search::ListingCache cache(false, MasksCaseSensitive);
  cache.SetStop(Stop);
  const std::vector<bool> lookUp = InputsLookingUp();
  InputMatches inputMatches(Items_, lookUp);
  const InputDirs& inputDirs = inputMatches.Dirs();
  for (std::size_t i = 0; i < Items_.size(); ++i) {
    const TFSItem& item = Items_[i];
    if (StopRequested()) return false;
    const std::string& dir = inputDirs.Dirs[i];
    if (dir.empty()) continue;
    const std::vector<std::string> masks = UsedMasks(item);
    if (masks.empty()) continue;
    // The start directory is listed for its files and then, by the walk,
    // for its subdirectories: keep its entries while this input runs.
    cache.SetKeepDirs(masks.size() > 1 || item.RecurseDepth > 0);
    if (inputDirs.SameAs[i] == kNoInput && !inputDirs.ListedAgain[i] && !lookUp[i]) {
      if (search::AnyFileMatches(cache, masks, dir, item.RecurseDepth, true, true, Accept))
        return true;
    } else {
      // A directory that comes twice (no tree walk), or one asked for its
      // names: its files, mask by mask, as AnyFileMatches tests them, a
      // directory listed once for both inputs.
      bool found = false;
      for (const std::string& mask : masks) {
        inputMatches.Each(cache, i, mask, [&](const std::string& path, const std::string&) {
          found = !Accept || Accept(path);
          return !found;
        });
        if (found) return true;
      }
    }
    cache.ForgetDirs();
  }
  return false;
}

bool TVXFileSearcher::LooksUp(std::size_t i) const {
  const TFSItem& item = Items_[i];
  // Linux looks names up exactly as given, Windows without regard to case.
  if (!DirectLookup || item.RecurseDepth != 0 ||
      !(MasksCaseSensitive || platform::FileNamesIgnoreCase()))
    return false;
  const std::vector<std::string> masks = UsedMasks(item);
  return !masks.empty() && std::all_of(masks.begin(), masks.end(), search::CanLookUp);
}

std::vector<bool> TVXFileSearcher::InputsLookingUp() const {
  std::vector<bool> lookUp(Items_.size());
  for (std::size_t i = 0; i < Items_.size(); ++i) lookUp[i] = LooksUp(i);
  return lookUp;
}

std::string TVXFileSearcher::DirUseError(std::int32_t input) const {
  const std::size_t i = static_cast<std::size_t>(input);
  const std::string dir = Trim(Items_[i].Dir);
  return dir.empty() ? std::string() : platform::DirectoryUseError(dir, !LooksUp(i));
}

bool TVXFileSearcher::StopRequested() const {
  return Stop != nullptr && Stop->load(std::memory_order_relaxed);
}

void TVXFileSearcher::GetResults(TVXStrList& List) const {
  List.Clear();
  for (const TFSItem& item : Items_)
    for (const TFSResultItem& result : item.Results) List.Add(result.FileName);
}

void TVXFileSearcher::Clear() {
  Items_.clear();
  MasksCaseSensitive = false;
  DirectLookup = false;
  FileCountLimit = 0;
  ResultInfoMode = rimNone;
  Threads = 1;
  Accept = nullptr;
  Stop = nullptr;
}
