#include "search/file_searcher.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "platform/filesystem.h"
#include "search/dir_listing.h"
#include "search/file_info.h"
#include "support/parallel_work.h"
#include "support/strings.h"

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
  const std::string from = FoundPathPrefix(fromDir);
  const std::string to = FoundPathPrefix(toDir);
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
  explicit InputMatches(const std::vector<TFSItem>& items)
      : items_(items), dirs_(LookAtInputDirs(items)) {}

  const InputDirs& Dirs() const { return dirs_; }

  // Sets paths to the files mask matches for input i (CollectFiles' results,
  // in its order), reading the directory only when no earlier input did.
  void Collect(TListingCache& cache, std::size_t i, const std::string& mask,
               std::vector<std::string>& paths, const TDirFoundFunc& onDirFound) {
    paths.clear();
    const std::size_t earlier = dirs_.SameAs[i];
    bool taken = false;
    if (earlier != kNoInput) {
      const auto it = matchesOf_.find({earlier, mask});
      taken = it != matchesOf_.end() &&
              RenameMatches(dirs_.Dirs[earlier], dirs_.Dirs[i], it->second, paths);
    }
    if (!taken)
      CollectFiles(cache, mask, dirs_.Dirs[i], paths, items_[i].RecurseDepth, true, true,
                   onDirFound);
    if (dirs_.ListedAgain[i]) matchesOf_[{i, mask}] = paths;
  }

 private:
  const std::vector<TFSItem>& items_;
  const InputDirs dirs_;
  // The matches of the inputs in ListedAgain, by input and mask, as listed.
  std::map<std::pair<std::size_t, std::string>, std::vector<std::string>> matchesOf_;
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

void TVXFileSearcher::Search() {
  std::int32_t resultCount = 0;
  auto mayContinue = [&] { return FileCountLimit == 0 || FileCountLimit > resultCount; };
  auto stopped = [this] { return StopRequested(); };
  // A tree's walk asks before each subdirectory; a stopped walk hands back
  // nothing.
  TDirFoundFunc keepWalking;
  if (Stop != nullptr) keepWalking = [&](std::int32_t, const std::string&) { return !stopped(); };

  // One cache for the whole search, so every mask is parsed once; the
  // entries of an input's directories are kept only while its masks run.
  TListingCache cache(false);
  // A tree's levels are listed on the threads too, but not under a first-N
  // limit, which stops the search early.
  cache.SetWalkThreads(FileCountLimit == 0 ? Threads : 1);
  std::vector<std::string> scratch;
  // Only size and times are kept, so the name parts are never worked out.
  TFileInfoReader infoReader;
  InputMatches inputMatches(Items_);
  const InputDirs& inputDirs = inputMatches.Dirs();
  auto searchInput = [&](std::size_t i, TListingAhead ahead) {
    TFSItem& item = Items_[i];
    const std::string& dir = inputDirs.Dirs[i];
    if (dir.empty()) return;
    const std::vector<std::string> masks = UsedMasks(item);
    // With one mask every directory is listed once anyway (a tree's walk
    // keeps the matching files as it goes), and keeping the entries would
    // only cost memory.
    cache.SetKeepDirs(masks.size() > 1);
    cache.Prime(std::move(ahead));

    for (const std::string& mask : masks) {
      if (!mayContinue()) break;
      if (stopped()) return;
      inputMatches.Collect(cache, i, mask, scratch, keepWalking);
      for (std::string& path : scratch) {
        if (Accept && !Accept(path)) continue;
        ++resultCount;
        TFSResultItem result;
        result.FileName = std::move(path);
        if (ResultInfoMode == rimFileInfo) {
          TFileInfoRec info;
          infoReader.Read(result.FileName, info);
          result.FileSize = info.Size;
          result.LastWriteTime = info.LastWriteTime;
          result.LastAccessTime = info.LastAccessTime;
          result.CreationTime = info.CreationTime;
          result.HasInfo = true;
        }
        item.Results.push_back(std::move(result));
        if (!mayContinue()) break;
      }
      if (stopped()) return;
    }
    cache.ForgetDirs();
  };

  // Under a first-N limit the search stops early, so nothing is read ahead;
  // otherwise the inputs' directories are listed on the threads, a few ahead
  // of the one being searched, and searched in order as before.
  // A thread is worth starting for every eight directories or so: a short
  // PATH is read sooner than threads start.
  const unsigned threads =
      std::min<std::size_t>(Threads, Items_.size() / kInputsPerThread);
  if (threads <= 1 || FileCountLimit != 0) {
    for (std::size_t i = 0; i < Items_.size(); ++i) {
      if (stopped()) return;
      searchInput(i, TListingAhead());
    }
    return;
  }
  RunInOrder<TListingAhead>(
      Items_.size(), threads, 2 * static_cast<std::size_t>(threads),
      [this, &inputDirs](std::size_t i) {
        // A tree's walk lists its directories itself, as it goes, and a
        // directory listed before is not read again.
        const std::string& dir = inputDirs.Dirs[i];
        if (Items_[i].RecurseDepth > 0 || dir.empty() || inputDirs.SameAs[i] != kNoInput)
          return TListingAhead();
        return ReadListingAhead(dir);
      },
      [&](std::size_t i, TListingAhead& ahead) { searchInput(i, std::move(ahead)); },
      Stop);
}

bool TVXFileSearcher::AnyFileFound() {
  TListingCache cache(false);
  const auto keepGoing = [this] { return !StopRequested(); };
  InputMatches inputMatches(Items_);
  const InputDirs& inputDirs = inputMatches.Dirs();
  std::vector<std::string> scratch;
  for (std::size_t i = 0; i < Items_.size(); ++i) {
    const TFSItem& item = Items_[i];
    if (!keepGoing()) return false;
    const std::string& dir = inputDirs.Dirs[i];
    if (dir.empty()) continue;
    const std::vector<std::string> masks = UsedMasks(item);
    if (masks.empty()) continue;
    // Each directory is listed for its files and then, by the walk, for its
    // subdirectories: keep the entries while this input runs.
    cache.SetKeepDirs(masks.size() > 1 || item.RecurseDepth > 0);
    if (inputDirs.SameAs[i] == kNoInput && !inputDirs.ListedAgain[i]) {
      if (AnyFileMatches(cache, masks, dir, item.RecurseDepth, true, true, Accept, keepGoing))
        return true;
    } else {
      // A directory that comes twice (no tree walk): its files, mask by mask,
      // as AnyFileMatches tests them, listed once for both inputs.
      for (const std::string& mask : masks) {
        inputMatches.Collect(cache, i, mask, scratch, {});
        for (const std::string& path : scratch)
          if (!Accept || Accept(path)) return true;
      }
    }
    cache.ForgetDirs();
  }
  return false;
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
  FileCountLimit = 0;
  ResultInfoMode = rimNone;
  Threads = 1;
  Accept = nullptr;
  Stop = nullptr;
}
