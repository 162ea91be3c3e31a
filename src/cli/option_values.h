#pragma once
// The parsers of the sort-direction, sort-column and file-count-limit values.
// Each value is upper-cased (ASCII) and trimmed first; comparisons are exact.
#include <cstdint>
#include <string>

#include "cli/app_enums.h"
#include "console/console.h"

// "A"/"ASCENDING", "D"/"DESCENDING".
bool TryParseSortDirection(const std::string& value, TSortDirection& direction);
// "NAME", "SIZE", "DC", "DW", "DA", "NONE".
bool TryParseSortBy(const std::string& value, TSortBy& sortBy);

// "N"/"NONE"; a whole number X (first X, 0 shows all); "F"/"FIRST" or
// "L"/"LAST" followed by a positive count, blanks allowed between them. On
// failure errorText holds the second line of the message, or stays empty
// when there is none.
bool TryParseLimit(const std::string& value, TLimitMode& mode, std::int32_t& count,
                   std::string& errorText);

// --color's value: "AUTO", "ALWAYS", "NEVER".
bool TryParseColorMode(const std::string& value, TColorMode& mode);

// The thread count of -j: a whole number from 1 to kMaxJobs, blanks around it
// allowed.
inline constexpr std::int32_t kMaxJobs = 1024;
bool TryParseJobs(const std::string& value, std::int32_t& jobs);
// A subdirectory depth: a whole number from 0 to 65535, blanks around it
// allowed.
bool TryParseDepth(const std::string& value, std::uint16_t& depth);
