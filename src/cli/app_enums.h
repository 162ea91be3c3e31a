#pragma once
// The enumerations of the program's settings, shared by the parameters, the
// option parsers and the ordering of results.
#include <cstdint>

enum TLimitMode : std::int32_t { lmNone, lmFirst, lmLast };

enum TSortBy : std::int32_t {
  sbNone,
  sbName,
  sbSize,
  sbCreationTime,
  sbLastWriteTime,
  sbLastAccessTime
};

enum TSortDirection : std::int32_t { sdAscending, sdDescending };

// How the found files are written: the text listing, JSON Lines (--json),
// NUL-terminated names (-0), or checksum lines (--sums=gnu, --sums=bsd).
enum TListingFormat : std::int32_t { lfText, lfJson, lfPrint0, lfGnuSums, lfBsdSums };
