/*
 * Passes over the entries of a directory, tests their names against a set of masks, and gathers
 * the matching files mask by mask and, on request, the subdirectories with their identities.
 * ScanCached and ScanListed differ only in where the entries come from: both hand a source to
 * Scan, which examines, sorts and groups. ScanMasks parses a mask when a name is first tested
 * against it. LookedUpNames bypasses Scan and lists with the mask itself as the pattern, for masks
 * that CanLookUp accepts.
 */
#include "search/dir_scan.h"

#include <utility>

namespace search {

// Keeps a pointer to texts, which must therefore outlive this object and its copies. Slots the
// cache has no parsed mask for stay null until At fills them.
ScanMasks::ScanMasks(const std::vector<std::string>& texts, ListingCache* cache)
    : texts_(&texts), parsed_(texts.size(), nullptr), cache_(cache) {
  if (cache_ != nullptr)
    for (std::size_t k = 0; k < texts.size(); ++k) parsed_[k] = cache_->ParsedMask(texts[k]);
}

// parsed_ holds addresses of the cache's masks, so these must stay in place while this object is
// used. An empty slot needs cache_ to be set.
const TMask& ScanMasks::At(std::size_t k) {
  if (parsed_[k] == nullptr) parsed_[k] = &cache_->MaskFor((*texts_)[k]);
  return *parsed_[k];
}

bool ScanMasks::AllParsed() const {
  for (const TMask* mask : parsed_)
    if (mask == nullptr) return false;
  return true;
}

// The copy never touches the cache, so At works on it only for slots already filled; check
// AllParsed first.
ScanMasks ScanMasks::Parsed() const {
  ScanMasks copy(*this);
  copy.cache_ = nullptr;
  return copy;
}

namespace {

// The pass itself; forEach(fn, inNameOrder, wanted, inOrder) runs fn over the
// entries and sets inOrder when they came in name order.
template <typename ForEach>
void Scan(ForEach&& forEach, const std::string& pattern, ScanMasks& masks,
          const ScanRequest& request, DirScan& out) {
  const std::size_t count = masks.Count();
  std::vector<std::vector<std::string>> files(count);
  std::vector<bool> named(count);
  auto examine = [&](platform::DirEntry& entry) {
    // The masks come first, so they are tested on directories and dot
    // entries too.
    bool any = false;
    // No short cut after a hit: every named[k] must be rewritten for this entry, or it would keep
    // the previous entry's answer.
    for (std::size_t k = 0; k < count; ++k) any |= named[k] = masks.At(k).Matches(entry.Name);
    platform::ResolveEntryKind(pattern, entry);
    if (any && IsFileEntry(entry, request.AcceptFileLinks))
      for (std::size_t k = 0; k < count; ++k)
        if (named[k]) files[k].push_back(entry.Name);
    if (!request.WithSubdirs || !IsDirEntry(entry, request.AcceptDirLinks)) return;
    out.Subdirs.push_back(entry.Name);
    out.Ids.push_back(KnownIdentity{entry.Identified, entry.Identity});
  };
  std::int32_t counter = 0;
  const TEntryProgressFunc& onEntry = request.OnEntry;
  auto step = [&](platform::DirEntry& entry) {
    if (counter == 0) {
      // The first entry is announced before it is looked at, the others after.
      counter = 1;
      if (onEntry && !onEntry(counter)) return false;
      examine(entry);
      return true;
    }
    // Stopping at count 1 finds nothing, while stopping at count 2 still keeps the second entry.
    examine(entry);
    ++counter;
    return !onEntry || onEntry(counter);
  };
  auto wanted = [&](std::string_view name) {
    // A name does not tell whether the entry is a directory, so none can be skipped when
    // subdirectories are asked for.
    if (request.WithSubdirs) return true;
    for (std::size_t k = 0; k < count; ++k)
      if (masks.At(k).Matches(name)) return true;
    return false;
  };
  // The progress callback counts entries in name order, so then the whole
  // listing is put in that order; otherwise only what is found is.
  bool inOrder = false;
  out.Open = forEach(step, static_cast<bool>(onEntry), wanted, inOrder);
  // What came in name order is found in name order: nothing to sort.
  if (!onEntry && !inOrder) {
    // Sorts indexes rather than names, because Subdirs[i] and Ids[i] describe the same directory
    // and must move together.
    std::vector<std::uint32_t> order = NameOrder(
        out.Subdirs.size(), [&](std::size_t i) -> const std::string& { return out.Subdirs[i]; });
    std::vector<std::string> dirs;
    std::vector<KnownIdentity> ids;
    dirs.reserve(order.size());
    ids.reserve(order.size());
    for (const std::uint32_t i : order) {
      dirs.push_back(std::move(out.Subdirs[i]));
      ids.push_back(out.Ids[i]);
    }
    out.Subdirs = std::move(dirs);
    out.Ids = std::move(ids);
  }
  for (std::vector<std::string>& group : files) {
    if (!inOrder) SortNames(group);
    for (std::string& name : group) out.Files.push_back(std::move(name));
    // Each end is the running total of Files. With masks "*.txt" and "a*" over a.txt and b.txt,
    // Files becomes a.txt, b.txt, a.txt and GroupEnds 2, 3; a name matching two masks appears in
    // both groups.
    out.GroupEnds.push_back(out.Files.size());
  }
}

}  // namespace

void ScanCached(ListingCache& cache, const std::string& dir, ScanMasks& masks,
                const ScanRequest& request, DirScan& out) {
  const std::string pattern = AllEntriesPattern(dir);
  Scan(
      [&](auto&& fn, bool inNameOrder, auto&& wanted, bool& inOrder) {
        return cache.ForEachEntry(pattern, fn, inNameOrder, wanted, request.WithSubdirs,
                                  &inOrder);
      },
      pattern, masks, request, out);
}

void ScanListed(const std::string& dir, ScanMasks& masks, const ScanRequest& request,
                DirScan& out, const std::atomic<bool>* stop) {
  const std::string pattern = AllEntriesPattern(dir);
  Scan(
      [&](auto&& fn, bool, auto&& wanted, bool&) {
        // Both order arguments are ignored, so inOrder stays false and Scan sorts the files
        // itself.
        return ForEachListed(pattern, request.WithSubdirs, fn, wanted, stop);
      },
      pattern, masks, request, out);
}

std::vector<std::string> MatchingNames(ListingCache& cache, const std::string& mask,
                                       const std::string& dir, bool acceptLinks) {
  const std::vector<std::string> texts{mask};
  ScanMasks masks(texts, &cache);
  ScanRequest request;
  request.AcceptFileLinks = acceptLinks;
  request.WithSubdirs = false;
  DirScan scan;
  ScanCached(cache, dir, masks, request, scan);
  // With a single mask, Files is just that mask's group. The explicit move avoids a copy, as a
  // member of a local is not moved by itself on return.
  return std::move(scan.Files);
}

bool CanLookUp(const std::string& mask) {
  // A separator in the mask would make the joined pattern point into another directory. '/' is
  // tested apart from the platform's own delimiter because Windows accepts both.
  return IsPlainName(mask) && mask.find('/') == std::string::npos &&
         mask.find(platform::PathDelimiter()) == std::string::npos;
}

std::vector<std::string> LookedUpNames(ListingCache& cache, const std::string& mask,
                                       const std::string& dir, bool acceptLinks) {
  const TMask& parsed = cache.MaskFor(mask);
  const std::string pattern = dir + Separator() + mask;
  std::vector<std::string> names;
  ForEachListed(
      pattern, false,
      [&](platform::DirEntry& entry) {
        platform::ResolveEntryKind(pattern, entry);
        // The name is tested again because the file system may compare differently from the mask:
        // on Windows, asking for a.exe can return A.EXE, which a case-sensitive mask rejects.
        if (IsFileEntry(entry, acceptLinks) && parsed.Matches(entry.Name))
          names.push_back(std::move(entry.Name));
        return true;
      },
      AllNames(), cache.Stop());
  SortNames(names);
  return names;
}

}  // namespace search

void ListMatchingFiles(const std::string& Mask, const std::string& Dir, TVXStrList& List,
                       bool AcceptLinks, bool CaseSensitive) {
  search::ListingCache cache(false, CaseSensitive);
  const std::string prefix = Dir + search::Separator();
  for (const std::string& name : search::MatchingNames(cache, Mask, Dir, AcceptLinks))
    List.Add(prefix + name);
}

void ListSubdirs(const std::string& Pattern, TVXStrList& List, bool AcceptLinks,
                 const TEntryProgressFunc& OnEntry) {
  search::ListingCache cache(false);
  const std::string dir = Pattern.substr(0, Pattern.size() >= 2 ? Pattern.size() - 2 : 0);
  // Without masks no name can match, so the scan gathers no files, only subdirectories.
  const std::vector<std::string> none;
  search::ScanMasks masks(none, &cache);
  search::ScanRequest request;
  request.AcceptDirLinks = AcceptLinks;
  request.OnEntry = OnEntry;
  search::DirScan scan;
  search::ScanCached(cache, dir, masks, request, scan);
  for (const std::string& name : scan.Subdirs) List.Add(dir + search::Separator() + name);
}
