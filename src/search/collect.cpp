/*
 * Walks a directory tree and hands on the files whose names match. Both CollectFiles overloads and
 * EachMatchingFile pack their arguments into a CollectRequest and run Collect, each with its own
 * sink for the files. Collect lists a lone start directory itself and leaves deeper runs to
 * CollectTree, which steers WalkTree through hooks for listing, counting and visiting.
 * AnyFileMatches sets up a walk of its own, as it takes several masks and needs only one hit. The
 * ListingCache passed along links these steps and supplies the walk's stop flag.
 */
#include "search/collect.h"

#include <utility>

#include "search/dir_scan.h"
#include "search/tree_walk.h"

namespace search {
namespace {

// Where a run hands each file: its path and name, the directories found so
// far and the number of the directory it is in.
using FileSink = std::function<bool(const std::string& path, const std::string& name,
                                    std::int32_t dirCount, std::int32_t dirNumber)>;

// Five members are references, so a request must not outlive the arguments it was built from; each
// one here is used up within the call that made it.
struct CollectRequest {
  const std::string& Mask;
  const std::string& StartDir;
  std::int32_t Depth;
  bool AcceptDirLinks;
  bool AcceptFileLinks;
  const TDirFoundFunc& OnDirFound;
  const TEntryProgressFunc& OnEntry;
};

// A tree's walk: one listing per directory finds its subdirectories and keeps
// its matching files. A progress callback may cut a listing short, and the
// files of a cut listing would be missing: with one, the walk's listings find
// subdirectories only, and each directory is listed again for its files when
// its turn comes.
bool CollectTree(ListingCache& cache, const CollectRequest& r, const std::string& start,
                 const FileSink& onFile) {
  const std::vector<std::string> texts{r.Mask};
  const std::vector<std::string> noMasks;
  ScanMasks masks(texts, &cache);
  ScanMasks parsedMasks(texts, nullptr);
  // The List hook reads the masks of deeper levels through this pointer, so the Threads hook can
  // switch them to the parsed copy without touching List.
  ScanMasks* levelMasks = &masks;
  const bool progress = static_cast<bool>(r.OnEntry);
  // The start directory counts as the first, so the first subdirectory found is reported as number
  // 2.
  std::int32_t dirCount = 1;
  WalkHooks hooks;
  hooks.Stop = cache.Stop();
  hooks.List = [&](const std::string& dir, std::int32_t level, bool withSubdirs, DirScan& out) {
    ScanRequest request{r.AcceptFileLinks, r.AcceptDirLinks, withSubdirs, {}};
    if (progress) {
      // With no subdirectories to find there is nothing to list here: Visit fetches the files
      // itself through MatchingNames.
      if (!withSubdirs) return;
      request.OnEntry = r.OnEntry;
      ScanMasks none(noMasks, &cache);
      ScanCached(cache, dir, none, request, out);
    } else if (level == 0) {
      ScanCached(cache, dir, masks, request, out);
    } else {
      ScanListed(dir, *levelMasks, request, out, cache.Stop());
    }
  };
  // Off the walk's thread a directory is listed with the mask the start
  // directory's listing parsed (so an invalid one raised there first).
  hooks.Threads = [&] {
    // One thread when a progress callback is set, or while a mask is still unparsed and parsing it
    // could yet raise.
    if (progress || !masks.AllParsed()) return 1u;
    parsedMasks = masks.Parsed();
    levelMasks = &parsedMasks;
    return cache.WalkThreads();
  };
  hooks.OnDirFound = [&](const std::string& dir) {
    ++dirCount;
    return !r.OnDirFound || r.OnDirFound(dirCount, dir);
  };
  hooks.Visit = [&](const WalkStep& step, DirScan& listed) {
    std::vector<std::string> relisted;
    if (progress) relisted = MatchingNames(cache, r.Mask, step.Path, r.AcceptFileLinks);
    // The separator is added before the conversion, so that a start of "/", which has lost its
    // only separator, still gives the prefix "/".
    const std::string prefix = FromLongPath(step.Path + Separator());
    for (const std::string& name : progress ? relisted : listed.Files)
      if (!onFile(prefix + name, name, dirCount, step.Number)) return false;
    return true;
  };
  return WalkTree(start, r.Depth, hooks);
}

bool Collect(ListingCache& cache, const CollectRequest& r, const FileSink& onFile) {
  const std::string start = WalkStart(r.StartDir);
  // A negative depth counts as 0: only the start directory is listed.
  if (r.Depth > 0) return CollectTree(cache, r, start, onFile);
  const std::string prefix = FromLongPath(start + Separator());
  // No subdirectory is looked for, so OnDirFound is not called, and the directory count and number
  // are both 1.
  for (const std::string& name : MatchingNames(cache, r.Mask, start, r.AcceptFileLinks))
    if (!onFile(prefix + name, name, 1, 1)) return false;
  return true;
}

}  // namespace

bool EachMatchingFile(ListingCache& cache, const std::string& mask, const std::string& startDir,
                      std::int32_t depth, bool acceptDirLinks, bool acceptFileLinks,
                      const FileFoundFunc& onFile, const TDirFoundFunc& onDirFound) {
  // A named object because the request keeps a reference to it; being empty, it lets CollectTree
  // take the files from the walk's own listings.
  const TEntryProgressFunc noProgress;
  const CollectRequest request{mask,           startDir,       depth, acceptDirLinks,
                               acceptFileLinks, onDirFound, noProgress};
  return Collect(cache, request,
                 [&](const std::string& path, const std::string& name, std::int32_t,
                     std::int32_t) { return onFile(path, name); });
}

bool AnyFileMatches(ListingCache& cache, const std::vector<std::string>& masks,
                    const std::string& startDir, std::int32_t depth, bool acceptDirLinks,
                    bool acceptFileLinks, const std::function<bool(const std::string&)>& accept) {
  const std::string start = WalkStart(startDir);
  // Tests names[begin] up to, but not including, names[end]; without accept the first name in the
  // range is enough.
  auto anyAccepted = [&](const std::string& dir, const std::vector<std::string>& names,
                         std::size_t begin, std::size_t end) {
    const std::string prefix = FromLongPath(dir + Separator());
    for (std::size_t i = begin; i < end; ++i)
      if (!accept || accept(prefix + names[i])) return true;
    return false;
  };
  // The start directory mask by mask, so that a hit ends the search before a
  // later mask is parsed.
  for (const std::string& mask : masks) {
    const std::vector<std::string> names = MatchingNames(cache, mask, start, acceptFileLinks);
    if (anyAccepted(start, names, 0, names.size())) return true;
  }
  if (depth <= 0) return false;
  const std::vector<std::string> noMasks;
  ScanMasks levelMasks(masks, &cache);
  bool found = false;
  WalkHooks hooks;
  hooks.Stop = cache.Stop();
  hooks.List = [&](const std::string& dir, std::int32_t level, bool withSubdirs, DirScan& out) {
    const ScanRequest request{acceptFileLinks, acceptDirLinks, withSubdirs, {}};
    if (level == 0) {
      // The files of the start directory were tested above, so this listing has no masks and only
      // finds subdirectories.
      ScanMasks none(noMasks, &cache);
      ScanCached(cache, dir, none, request, out);
    } else {
      ScanListed(dir, levelMasks, request, out, cache.Stop());
    }
  };
  hooks.Visit = [&](const WalkStep& step, DirScan& listed) {
    if (step.Level == 0) return true;  // tested above
    // GroupEnds splits Files into one group per mask: with ends 2 and 5, the first group is files
    // 0 and 1, the second files 2 to 4. Checking found in the condition keeps a later group from
    // overwriting a hit.
    for (std::size_t k = 0; k < listed.GroupEnds.size() && !found; ++k)
      found = anyAccepted(step.Path, listed.Files, k == 0 ? 0 : listed.GroupEnds[k - 1],
                          listed.GroupEnds[k]);
    return !found;
  };
  WalkTree(start, depth, hooks);
  // The walk's own result is not used, since it can end early for a hit as well as for the stop
  // flag; found tells the two apart.
  return found;
}

}  // namespace search

void CollectFiles(const std::string& Mask, const std::string& StartDir, TVXStrList& Results,
                  std::int32_t Depth, bool AcceptDirLinks, bool AcceptFileLinks,
                  const TDirFoundFunc& OnDirFound, const TFileFoundFunc& OnFileFound,
                  const TEntryProgressFunc& OnEntry, bool CaseSensitive) {
  // This cache lives for one call and carries the case setting to the masks.
  search::ListingCache cache(false, CaseSensitive);
  const search::CollectRequest request{Mask,           StartDir,   Depth,  AcceptDirLinks,
                                       AcceptFileLinks, OnDirFound, OnEntry};
  search::Collect(cache, request,
                  [&](const std::string& path, const std::string&, std::int32_t dirCount,
                      std::int32_t dirNumber) {
                    // Added before the callback runs, so a file whose callback returns false stays
                    // in the list. The count passed on covers entries from before the call too:
                    // with one already there, the first file found is reported as 2.
                    Results.Add(path);
                    return !OnFileFound ||
                           OnFileFound(dirCount, Results.Count(), dirNumber, path);
                  });
}

void CollectFiles(search::ListingCache& Cache, const std::string& Mask,
                  const std::string& StartDir, std::vector<std::string>& Results,
                  std::int32_t Depth, bool AcceptDirLinks, bool AcceptFileLinks,
                  const TDirFoundFunc& OnDirFound, const TFileFoundFunc& OnFileFound,
                  const TEntryProgressFunc& OnEntry) {
  const search::CollectRequest request{Mask,           StartDir,   Depth,  AcceptDirLinks,
                                       AcceptFileLinks, OnDirFound, OnEntry};
  search::Collect(Cache, request,
                  [&](const std::string& path, const std::string&, std::int32_t dirCount,
                      std::int32_t dirNumber) {
                    // As above, appended first and counted with what the vector already held, so
                    // calls that share one vector number their files on.
                    Results.push_back(path);
                    return !OnFileFound ||
                           OnFileFound(dirCount, static_cast<std::int32_t>(Results.size()),
                                       dirNumber, path);
                  });
}
