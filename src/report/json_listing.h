#pragma once
// The lines of the machine-readable listing (--json): JSON Lines in
// ripgrep's style, each one object {"type": KIND, "data": {...}} followed by
// "\n". A path is {"text": "..."} when it is well-formed UTF-8 and
// {"bytes": "<base64>"} when it is not, so every name can be recovered
// exactly. Times are local ISO 8601 with milliseconds and the UTC offset.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "checksums/search_query.h"
#include "records/file_record.h"
#include "records/file_results.h"
#include "support/json_writer.h"

// A path is written with WriteJsonPath (support/json_writer.h).

// One line of the listing: {"type": Type, "data": <Data's text>} and "\n".
std::string JsonRecordLine(const char* Type, const TJsonWriter& Data);

// "file": path, size, created, written, accessed, attributes (null where
// unknown); with --conflicts shadowed (true for every entry of a name but the
// one that runs); crc32, md5, sha1, sha256 as lower-case hexadecimal (null where
// not computed) for those Request asks for; version (null when the file has
// none) when it asks for it; errors, each {"context", "message"} in plain
// text. The version gives the fixed part, the translation shown by -vi and
// every string of its table.
std::string JsonFileLine(const TFileExtInfo& Info, const records::FileRecord& Record,
                         const records::FileRecordRequest& Request);

// A version number "major.minor.build.revision" from its two 32-bit halves.
std::string VersionNumber(std::uint32_t ms, std::uint32_t ls);

// The "version" object of a "file" line: the fixed part (null when there is
// none), the translation and every string of its table.
void WriteVersion(TJsonWriter& w, const TVersionBlock& block);

// "dir": one directory of the -ld list, numbered from 1 in listing order;
// More, when given, writes the record's further members.
std::string JsonDirLine(std::int32_t Index, std::string_view Path,
                        const std::function<void(TJsonWriter&)>& More = {});

// "summary": files shown, their total size, the errors logged, the elapsed
// milliseconds; after a search, "query": the search that found them
// (checksums/search_query.h), which a check of the listing runs again.
std::string JsonSummaryLine(std::int64_t Files, std::int64_t TotalSize, std::int32_t Errors,
                            std::int64_t ElapsedMs, const checksums::SearchQuery* Query = nullptr);
