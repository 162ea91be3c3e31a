#pragma once
// Directory listing: the files of a directory (and of its subdirectories down
// to a depth) whose names match a wildcard mask. Directories are enumerated
// through their long-path form so that deep paths can be listed; every path
// handed back is in plain form.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/filesystem.h"
#include "support/str_list.h"

// Whether masks match with regard to letter case; false at program start. The
// application sets it from its case option before a search.
extern bool MasksCaseSensitive;

// Progress callbacks; each may be empty, each returns false to stop.
using TEntryProgressFunc = std::function<bool(std::int32_t EntryCount)>;
using TDirFoundFunc = std::function<bool(std::int32_t DirCount, const std::string& Dir)>;
using TFileFoundFunc = std::function<bool(std::int32_t DirCount, std::int32_t FileCount,
                                          std::int32_t DirNumber, const std::string& File)>;

// "\\?\" + Dir on Windows unless Dir begins with two backslashes (network
// paths and paths already in long form stay as they are). On Linux the long
// form of a path is the path itself.
std::string ToLongPath(const std::string& Dir);
// Path without the first occurrence of the long-path prefix.
std::string FromLongPath(const std::string& Path);

// A file entry is not a directory and is named neither "." nor ".."; a
// directory entry is a directory with neither name. Without AcceptLinks,
// reparse points (symbolic links, junctions) are rejected as well. The
// entry's kind must be settled (platform::ResolveEntryKind).
bool IsFileEntry(const platform::DirEntry& Entry, bool AcceptLinks);
bool IsDirEntry(const platform::DirEntry& Entry, bool AcceptLinks);

// Appends Dir + separator + name for every file entry of Dir whose name
// matches Mask (under MasksCaseSensitive), in name order (upper-cased, then
// byte order: the order NTFS keeps, on both targets). A directory
// that cannot be listed adds nothing. An invalid mask raises EConvertError
// from the first entry tested.
void ListMatchingFiles(const std::string& Mask, const std::string& Dir, TVXStrList& List,
                       bool AcceptLinks);

// Pattern is a directory followed by the separator and '*'. Appends the path
// of every subdirectory; OnEntry is told the running entry count and may stop
// this one listing.
void ListSubdirs(const std::string& Pattern, TVXStrList& List, bool AcceptLinks,
                 const TEntryProgressFunc& OnEntry = {});

// Remembers, for the listings of one search, every parsed mask and (when
// asked to) every enumerated directory, so that a search with many masks
// parses each mask once and enumerates each directory once. A mask is parsed
// on the first name it is tested against, so an invalid one raises at the same
// point as a fresh parse would; the remembered entries are those of the first
// enumeration.
class TListingCache;

// The listing of a start directory read ahead of the search, on any thread:
// the entries CollectFiles would read there first, in the same order.
// TListingCache::Prime hands it to the search.
class TListingAhead {
 public:
  TListingAhead();
  ~TListingAhead();
  TListingAhead(TListingAhead&&) noexcept;
  TListingAhead& operator=(TListingAhead&&) noexcept;

  struct Data;

 private:
  friend class TListingCache;
  std::unique_ptr<Data> data_;
  friend TListingAhead ReadListingAhead(const std::string& StartDir);
};

// Reads StartDir's own listing (not its subdirectories', and without the
// identities a walk into subdirectories learns: for a search of StartDir
// alone). May be called from any thread.
TListingAhead ReadListingAhead(const std::string& StartDir);

class TListingCache {
 public:
  explicit TListingCache(bool KeepDirs);
  ~TListingCache();
  TListingCache(const TListingCache&) = delete;
  TListingCache& operator=(const TListingCache&) = delete;

  // Whether listed directories are remembered from now on.
  void SetKeepDirs(bool KeepDirs);
  // Drops the remembered directory entries (a primed listing too); parsed
  // masks stay.
  void ForgetDirs();
  // Serves the listing read ahead in place of reading that directory again,
  // until ForgetDirs.
  void Prime(TListingAhead Listing);
  // Threads that list the directories of one level of a tree's walk side by
  // side (1 at the start): used by CollectFiles while no directory is
  // remembered and no progress callback counts entries. The results and
  // their order are the same for any number.
  void SetWalkThreads(unsigned Threads);

  struct Impl;
  Impl& Data() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

// Appends to Results (not cleared first) every file matching Mask in StartDir
// and in its subdirectories down to Depth levels: directories in ascending
// case-insensitive order (StartDir first in its long form, subdirectories in
// plain form), files of one directory in name order. The directory
// count given to the callbacks includes StartDir; a callback returning false
// ends the run quietly, keeping what was appended. An invalid mask raises
// EConvertError from the first entry tested.
void CollectFiles(const std::string& Mask, const std::string& StartDir, TVXStrList& Results,
                  std::int32_t Depth, bool AcceptDirLinks, bool AcceptFileLinks,
                  const TDirFoundFunc& OnDirFound = {}, const TFileFoundFunc& OnFileFound = {},
                  const TEntryProgressFunc& OnEntry = {});

// What CollectFiles puts before the name of a file it finds in StartDir
// itself: such a file's path is this prefix followed by its name.
std::string FoundPathPrefix(const std::string& StartDir);

// The same, sharing parsed masks and listed directories through Cache, and
// appending to a plain vector (the searcher's scratch list needs no hashes).
void CollectFiles(TListingCache& Cache, const std::string& Mask, const std::string& StartDir,
                  std::vector<std::string>& Results, std::int32_t Depth, bool AcceptDirLinks,
                  bool AcceptFileLinks, const TDirFoundFunc& OnDirFound = {},
                  const TFileFoundFunc& OnFileFound = {}, const TEntryProgressFunc& OnEntry = {});

// Whether any file in StartDir or in its subdirectories down to Depth levels
// matches one of Masks. The walk is CollectFiles', but each directory's files
// are tested (mask by mask) as soon as the walk reaches it, and the first
// match ends it: after a hit no further directory is read. An invalid mask
// raises EConvertError from the first entry tested. When Accept is set, only
// a file it accepts (given in plain form) counts as a match. When KeepGoing
// is set and returns false (asked before each subdirectory), the walk ends
// there with no match.
bool AnyFileMatches(TListingCache& Cache, const std::vector<std::string>& Masks,
                    const std::string& StartDir, std::int32_t Depth, bool AcceptDirLinks,
                    bool AcceptFileLinks,
                    const std::function<bool(const std::string&)>& Accept = {},
                    const std::function<bool()>& KeepGoing = {});
