#pragma once
// One directory's matching files and subdirectories, found in one pass over
// its listing: through a search's cache (parsed masks, remembered and primed
// listings) on the search's thread, or straight from the system with masks
// parsed before, on any thread.
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "search/listing.h"
#include "search/listing_cache.h"
#include "search/mask.h"
#include "support/str_list.h"

// Appends Dir + separator + name for every file entry of Dir whose name
// matches Mask, in name order (upper-cased, then byte order: the order NTFS
// keeps, on both targets). A directory that cannot be listed adds nothing. An
// invalid mask raises EConvertError from the first entry tested.
void ListMatchingFiles(const std::string& Mask, const std::string& Dir, TVXStrList& List,
                       bool AcceptLinks, bool CaseSensitive = false);

// Pattern is a directory followed by the separator and '*'. Appends the path
// of every subdirectory; OnEntry is told the running entry count and may stop
// this one listing.
void ListSubdirs(const std::string& Pattern, TVXStrList& List, bool AcceptLinks,
                 const TEntryProgressFunc& OnEntry = {});

namespace search {

// The masks a scan tests, parsed through the cache on their first test (so
// an invalid one raises there); without a cache every one must be parsed.
class ScanMasks {
 public:
  ScanMasks(const std::vector<std::string>& texts, ListingCache* cache);
  std::size_t Count() const { return parsed_.size(); }
  const TMask& At(std::size_t k);
  // Whether every mask has been parsed: the scan may then run on any thread.
  bool AllParsed() const;
  // The same masks for a scan off the search's thread; AllParsed must hold.
  ScanMasks Parsed() const;

 private:
  const std::vector<std::string>* texts_;
  std::vector<const TMask*> parsed_;
  ListingCache* cache_;
};

// What one pass over a directory's listing found.
struct DirScan {
  bool Open = false;
  // Subdirectory names in name order, each with its identity when the
  // listing told it.
  std::vector<std::string> Subdirs;
  std::vector<KnownIdentity> Ids;
  // The names of the files each mask matches, mask by mask, each mask's in
  // name order: mask k's are [GroupEnds[k - 1] (0 for k = 0), GroupEnds[k]).
  std::vector<std::string> Files;
  std::vector<std::size_t> GroupEnds;
};

struct ScanRequest {
  bool AcceptFileLinks = true;
  bool AcceptDirLinks = true;
  // Without subdirectories only the entries some mask names are looked at.
  bool WithSubdirs = true;
  // Told the running entry count in name order (through the cache only); it
  // may cut the listing short.
  TEntryProgressFunc OnEntry;
};

// dir (no trailing separator) scanned through cache.
void ScanCached(ListingCache& cache, const std::string& dir, ScanMasks& masks,
                const ScanRequest& request, DirScan& out);
// dir scanned straight from the system; masks must be parsed. Ends early
// (what was found kept) when stop is set. May run on any thread.
void ScanListed(const std::string& dir, ScanMasks& masks, const ScanRequest& request,
                DirScan& out, const std::atomic<bool>* stop);

// The names of dir's files that mask matches, in name order, through cache.
std::vector<std::string> MatchingNames(ListingCache& cache, const std::string& mask,
                                       const std::string& dir, bool acceptLinks);

// Whether dir can be asked for mask's names one by one (LookedUpNames)
// instead of being listed: a plain name (IsPlainName) without a directory
// separator.
bool CanLookUp(const std::string& mask);

// What MatchingNames gives for a directory it can list, found by asking dir
// for mask, a name that CanLookUp, with the single-name form of a listing
// (platform::DirectoryListing), so that a directory that may be searched but
// not read answers too. Each entry the system hands back is tested against
// the mask (parsed through cache, with its case rule): on Windows the system
// compares names without regard to case and a short name leads to its long
// one. The answer is a listing's only where a name the system finds is one
// the mask matches: masks with regard to case on Linux, any mask on Windows.
std::vector<std::string> LookedUpNames(ListingCache& cache, const std::string& mask,
                                       const std::string& dir, bool acceptLinks);

}  // namespace search
