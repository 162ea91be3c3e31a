/*
 * Primes and drops the listings ForEachEntry consults before reading a directory, and keeps parsed
 * masks for the cache's life.
 */
#include "search/listing_cache.h"

namespace search {

ListingAhead ReadListingAhead(const std::string& startDir) {
  ListingAhead ahead;
  // The pattern a search lists its start directory's files by.
  ahead.pattern_ = AllEntriesPattern(WalkStart(startDir));
  // A failed open is kept as Open false; once primed, ForEachEntry returns false for it without
  // retrying.
  ahead.listing_ = std::make_unique<Listing>(ReadListing(ahead.pattern_, false));
  SortByName(*ahead.listing_);
  return ahead;
}

void ListingCache::ForgetDirs() {
  dirs_.clear();
  primed_.reset();
  primedPattern_.clear();
}

void ListingCache::Prime(ListingAhead listing) {
  primedPattern_ = std::move(listing.pattern_);
  primed_ = std::move(listing.listing_);
}

const TMask& ListingCache::MaskFor(const std::string& text) {
  auto it = masks_.find(text);
  // The mask is constructed before the map changes, so a throwing parse leaves no entry.
  if (it == masks_.end())
    it = masks_.emplace(text, std::make_unique<TMask>(text, caseSensitive_)).first;
  return *it->second;
}

const TMask* ListingCache::ParsedMask(const std::string& text) const {
  auto it = masks_.find(text);
  return it == masks_.end() ? nullptr : it->second.get();
}

}  // namespace search
