#pragma once
// A checksum file read into the files it names, each with every checksum its
// lines give for it, so that a file is read once for all of them. Lines may
// be GNU or BSD checksum lines (checksums/checksum_line.h), mixed, or the
// program's own --json records: a "file" record gives every digest it holds,
// and a "summary" record with a query makes the file a baseline
// (checksums/search_query.h).
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "checksums/checksum_line.h"
#include "checksums/checksum_text.h"
#include "checksums/search_query.h"

namespace checksums {

struct ExpectedDigest {
  Algorithm Algo = Algorithm::kSha256;
  std::string_view Hex;  // lower case
};

// One named file and what it must match. A --json record without a digest
// gives none: the file need only be there to be read.
struct CheckItem {
  std::string_view Name;
  std::span<const ExpectedDigest> Expected;  // in the order of the lines
};

// The items' names and digests are views into the list's own storage (the
// checksum file's text above all), so that reading 100,000 lines allocates
// next to nothing per line: a list can be moved, not copied.
struct ChecksumList {
  std::vector<CheckItem> Items;  // each name once, in the order of its first line
  std::int64_t ProperLines = 0;    // lines that gave checksums, a file record or a query
  std::int64_t ImproperLines = 0;  // lines in no format known here
  std::optional<SearchQuery> Query;  // a baseline's search

  struct Storage {
    ChecksumText Text;              // the checksum file's bytes
    std::deque<std::string> Texts;  // names unescaped, paths and hex from records
    std::vector<ExpectedDigest> Digests;  // every item's, item after item
  };
  std::unique_ptr<Storage> Held = std::make_unique<Storage>();
};

// The list the text of a checksum file holds, its lines read on up to
// threads threads (the list is the same for any number). Lines end at "\n"
// (a CR before it is dropped); lines that begin with "#" are comments. A
// --json record of another type (a directory, a check) is passed over; a
// record that is not well-formed, or a file record without a path, is an
// improper line, as an empty line is. Of two summaries with a query the
// last one counts.
ChecksumList ReadChecksumList(ChecksumText text, unsigned threads = 1);

}  // namespace checksums
