#include "search/file_searcher.h"

#include "platform/filesystem.h"
#include "search/dir_listing.h"
#include "search/file_info.h"
#include "support/strings.h"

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

  // One cache for the whole search, so every mask is parsed once; the
  // entries of an input's directories are kept only while its masks run.
  TListingCache cache(false);
  std::vector<std::string> scratch;
  // Only size and times are kept, so the name parts are never worked out.
  TFileInfoReader infoReader;
  for (TFSItem& item : Items_) {
    const std::string dir = Trim(item.Dir);
    if (dir.empty() || !platform::DirectoryExists(dir)) continue;

    std::size_t usedMasks = 0;
    for (const std::string& mask : item.Masks)
      if (!Trim(mask).empty()) ++usedMasks;
    // With one mask and no subdirectories every directory is listed once
    // anyway, and keeping its entries would only cost memory.
    cache.SetKeepDirs(usedMasks > 1 || item.RecurseDepth > 0);

    for (const std::string& rawMask : item.Masks) {
      if (!mayContinue()) break;
      const std::string mask = Trim(rawMask);
      if (mask.empty()) continue;
      scratch.clear();
      CollectFiles(cache, mask, dir, scratch, item.RecurseDepth, true, true);
      for (std::string& path : scratch) {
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
    }
    cache.ForgetDirs();
  }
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
}
