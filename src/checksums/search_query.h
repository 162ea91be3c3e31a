#pragma once
// The search a --json listing came from, as its summary record carries it:
// what decides which files the listing holds (the masks, where it searched,
// how deep, -x, --conflicts, letter case) and the digests it computed. A
// check of such a listing (a baseline) runs the same search again to tell
// what came and went since.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/app_params.h"
#include "support/json_reader.h"
#include "support/json_writer.h"

namespace checksums {

struct SearchQuery {
  std::vector<std::string> Masks;  // as given, duplicates removed
  std::string Var = "PATH";        // the variable whose directories were searched
  std::vector<std::string> Dirs;   // --dir, made absolute; empty: the variable's
  bool CurrentDir = false;         // -c
  std::uint16_t Depth = 0;         // --depth
  bool CaseSensitive = false;      // -cs
  bool Executables = false;        // -x
  bool Conflicts = false;          // --conflicts
  bool Crc32 = false;              // the digests asked for
  bool Md5 = false;
  bool Sha1 = false;
  bool Sha256 = false;
};

// The query of a search run with these parameters (Masks must exist).
SearchQuery QueryOf(const TAppParams& params);

// Writes the query as one JSON object:
//   {"masks":[PATH...],"var":"PATH"|null,"dirs":[PATH...]|null,
//    "current_dir":bool,"depth":N,"case_sensitive":bool,"executables":bool,
//    "conflicts":bool,"digests":["crc32","md5","sha1","sha256"]}
// masks and dirs in the path form of WriteJsonPath; var is null when --dir
// gave the directories, dirs null when the variable did.
void WriteQuery(TJsonWriter& writer, const SearchQuery& query);

// The query such an object holds; none when a member is missing or of
// another kind.
std::optional<SearchQuery> ReadQuery(const TJsonValue& value);

// Makes params ask for the query's search (Masks must exist and is
// replaced); every other field stays.
void ApplyQuery(const SearchQuery& query, TAppParams& params);

}  // namespace checksums
