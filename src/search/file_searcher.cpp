#include "search/file_searcher.h"

#include <algorithm>

#include "platform/filesystem.h"
#include "search/dir_listing.h"
#include "search/file_info.h"
#include "support/parallel_work.h"
#include "support/strings.h"

namespace {

// The input's directory, trimmed; empty when there is none to search (blank,
// missing, not a directory).
std::string SearchableDir(const TFSItem& item) {
  std::string dir = Trim(item.Dir);
  if (dir.empty() || !platform::DirectoryExists(dir)) return {};
  return dir;
}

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
  auto searchInput = [&](TFSItem& item, TListingAhead ahead) {
    const std::string dir = SearchableDir(item);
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
      scratch.clear();
      CollectFiles(cache, mask, dir, scratch, item.RecurseDepth, true, true, keepWalking);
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
    for (TFSItem& item : Items_) {
      if (stopped()) return;
      searchInput(item, TListingAhead());
    }
    return;
  }
  RunInOrder<TListingAhead>(
      Items_.size(), threads, 2 * static_cast<std::size_t>(threads),
      [this](std::size_t i) {
        // A tree's walk lists its directories itself, as it goes.
        if (Items_[i].RecurseDepth > 0) return TListingAhead();
        const std::string dir = SearchableDir(Items_[i]);
        return dir.empty() ? TListingAhead() : ReadListingAhead(dir);
      },
      [&](std::size_t i, TListingAhead& ahead) { searchInput(Items_[i], std::move(ahead)); },
      Stop);
}

bool TVXFileSearcher::AnyFileFound() {
  TListingCache cache(false);
  const auto keepGoing = [this] { return !StopRequested(); };
  for (const TFSItem& item : Items_) {
    if (!keepGoing()) return false;
    const std::string dir = SearchableDir(item);
    if (dir.empty()) continue;
    const std::vector<std::string> masks = UsedMasks(item);
    if (masks.empty()) continue;
    // Each directory is listed for its files and then, by the walk, for its
    // subdirectories: keep the entries while this input runs.
    cache.SetKeepDirs(masks.size() > 1 || item.RecurseDepth > 0);
    if (AnyFileMatches(cache, masks, dir, item.RecurseDepth, true, true, Accept, keepGoing))
      return true;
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
