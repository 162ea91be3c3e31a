#pragma once
// The files of a start directory and its subdirectories that match masks:
// handed on one by one as the walk finds them, gathered into a list, or only
// the answer whether there is any.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "search/listing.h"
#include "search/listing_cache.h"
#include "support/str_list.h"

// Appends to Results (not cleared first) every file matching Mask in StartDir
// and in its subdirectories down to Depth levels: directories in ascending
// case-insensitive order of their full names (StartDir first, subdirectories
// in plain form), files of one directory in name order. The directory count
// given to the callbacks includes StartDir and every directory found so far;
// a callback returning false ends the run quietly, keeping what was
// appended. An invalid mask raises EConvertError from the first entry tested.
void CollectFiles(const std::string& Mask, const std::string& StartDir, TVXStrList& Results,
                  std::int32_t Depth, bool AcceptDirLinks, bool AcceptFileLinks,
                  const TDirFoundFunc& OnDirFound = {}, const TFileFoundFunc& OnFileFound = {},
                  const TEntryProgressFunc& OnEntry = {}, bool CaseSensitive = false);

// The same, sharing parsed masks, listed directories, the case of masks and
// the stop flag through Cache, and appending to a plain vector.
void CollectFiles(search::ListingCache& Cache, const std::string& Mask,
                  const std::string& StartDir, std::vector<std::string>& Results,
                  std::int32_t Depth, bool AcceptDirLinks, bool AcceptFileLinks,
                  const TDirFoundFunc& OnDirFound = {}, const TFileFoundFunc& OnFileFound = {},
                  const TEntryProgressFunc& OnEntry = {});

namespace search {

// One file found: its path (plain form) and its name.
using FileFoundFunc = std::function<bool(const std::string& path, const std::string& name)>;

// CollectFiles' files in CollectFiles' order, each handed to onFile as soon
// as the walk has listed its directory; onFile returning false ends the run.
// False when onFile, onDirFound or the cache's stop flag ended it.
bool EachMatchingFile(ListingCache& cache, const std::string& mask, const std::string& startDir,
                      std::int32_t depth, bool acceptDirLinks, bool acceptFileLinks,
                      const FileFoundFunc& onFile, const TDirFoundFunc& onDirFound = {});

// Whether any file in startDir or in its subdirectories down to depth levels
// matches one of masks. The walk is CollectFiles', but each directory's files
// are tested (mask by mask) as soon as the walk reaches it, and the first
// match ends it. An invalid mask raises EConvertError from the first entry
// tested. When accept is set, only a file it accepts (given in plain form)
// counts as a match. The cache's stop flag ends the walk with no match.
bool AnyFileMatches(ListingCache& cache, const std::vector<std::string>& masks,
                    const std::string& startDir, std::int32_t depth, bool acceptDirLinks,
                    bool acceptFileLinks,
                    const std::function<bool(const std::string&)>& accept = {});

}  // namespace search
