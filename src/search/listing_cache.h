#pragma once
// What one search remembers between its listings: every parsed mask and
// (when asked to) every enumerated directory, so that a search with many
// masks parses each mask once and enumerates each directory once; and the
// listing of a start directory read ahead on another thread. A mask is parsed
// on the first name it is tested against, so an invalid one raises at the
// same point as a fresh parse would; the remembered entries are those of the
// first enumeration.
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "search/listing.h"
#include "search/mask.h"

namespace search {

// The listing of a start directory read ahead of the search, on any thread,
// and put in name order there, so the search's own thread need not sort it.
// ListingCache::Prime hands it to the search.
class ListingAhead {
 public:
  ListingAhead() = default;

 private:
  friend class ListingCache;
  friend ListingAhead ReadListingAhead(const std::string& startDir);
  std::string pattern_;
  std::unique_ptr<Listing> listing_;
};

// Reads startDir's own listing (not its subdirectories', and without the
// identities a walk into subdirectories learns: for a search of startDir
// alone). May be called from any thread.
ListingAhead ReadListingAhead(const std::string& startDir);

class ListingCache {
 public:
  explicit ListingCache(bool keepDirs, bool caseSensitive = false)
      : keepDirs_(keepDirs), caseSensitive_(caseSensitive) {}
  ListingCache(const ListingCache&) = delete;
  ListingCache& operator=(const ListingCache&) = delete;

  // Whether listed directories are remembered from now on.
  void SetKeepDirs(bool keepDirs) { keepDirs_ = keepDirs; }
  // Drops the remembered directory entries (a primed listing too); parsed
  // masks stay.
  void ForgetDirs();
  // Serves the listing read ahead in place of reading that directory again,
  // until ForgetDirs.
  void Prime(ListingAhead listing);
  // Threads that list the directories of a tree's walk ahead of it (1 at the
  // start). The results and their order are the same for any number.
  void SetWalkThreads(unsigned threads) { walkThreads_ = threads; }
  unsigned WalkThreads() const { return walkThreads_; }
  // Whether masks match with regard to letter case (not at the start).
  bool CaseSensitive() const { return caseSensitive_; }
  // When set, walks and listings end soon after it becomes true (Ctrl-C).
  void SetStop(const std::atomic<bool>* stop) { stop_ = stop; }
  const std::atomic<bool>* Stop() const { return stop_; }

  // The parsed mask; parsing raises for an invalid one, and nothing is
  // remembered then, so every later test raises again.
  const TMask& MaskFor(const std::string& text);
  // The mask if it has been parsed already, else null; parses nothing.
  const TMask* ParsedMask(const std::string& text) const;

  // Calls fn for every entry of the listing of pattern whose name is wanted,
  // in name order (or, without inNameOrder, in whatever order the listing
  // holds), until fn returns false. The entry is passed by reference so that
  // a settled kind is kept with a remembered directory. With identify, a
  // listing read now identifies its directories (a walk's loop check needs
  // that). inOrder (may be null) tells whether the entries came in name
  // order. False when the listing cannot be started.
  template <typename Fn, typename Wanted = AllNames>
  bool ForEachEntry(const std::string& pattern, Fn&& fn, bool inNameOrder = true,
                    Wanted&& wanted = {}, bool identify = false, bool* inOrder = nullptr) {
    if (inOrder != nullptr) *inOrder = false;
    Listing scratch;
    Listing* listing = &scratch;
    if (primed_ && primedPattern_ == pattern) {
      listing = primed_.get();
    } else if (keepDirs_) {
      auto it = dirs_.find(pattern);
      if (it == dirs_.end()) it = dirs_.emplace(pattern, ReadListing(pattern, identify)).first;
      listing = &it->second;
    } else if (!inNameOrder) {
      // Nothing keeps the listing: each entry is looked at as it is read,
      // and only what fn keeps of it is stored.
      return ForEachListed(pattern, identify, fn, wanted, stop_);
    } else {
      scratch = ReadListing(pattern, identify);
    }
    if (!listing->Open) return false;
    if (inNameOrder) SortByName(*listing);
    if (inOrder != nullptr) *inOrder = listing->Sorted;
    for (platform::DirEntry& entry : listing->Entries)
      if (wanted(entry.Name) && !fn(entry)) break;
    return true;
  }

 private:
  bool keepDirs_;
  bool caseSensitive_;
  unsigned walkThreads_ = 1;
  const std::atomic<bool>* stop_ = nullptr;
  std::string primedPattern_;
  std::unique_ptr<Listing> primed_;
  std::unordered_map<std::string, Listing> dirs_;
  std::map<std::string, std::unique_ptr<TMask>> masks_;
};

}  // namespace search
