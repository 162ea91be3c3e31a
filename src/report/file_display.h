#pragma once
// One listing line per found file: the requested columns, the error flag and
// the logged reasons when a column cannot be filled.
#include <cstdint>
#include <string>
#include <string_view>

#include "records/display_params.h"
#include "records/file_results.h"
#include "platform/date_time.h"
#include "support/simple_logger.h"

namespace records {
struct FileRecord;
}

// The line of one file from its record (records/file_record.h): number, size in
// bytes, human-readable size, the three times, attributes, CRC32, MD5, SHA-1,
// SHA-256 (each requested column followed by the list separator), then the
// full path; a column that could not be filled shows its placeholder, and
// the record then holds its error. With EscapeName the path is made
// terminal-safe (TerminalSafeText).
std::string FormatFileLine(const TFileExtInfo& Info, const records::FileRecord& Record,
                           std::int32_t Number, std::int32_t SizeWidth,
                           const TDisplayParams& Params, bool EscapeName);
// FormatFileLine appended to line, for a writer that keeps one buffer for
// every line.
void AppendFileLine(std::string& line, const TFileExtInfo& Info,
                    const records::FileRecord& Record, std::int32_t Number,
                    std::int32_t SizeWidth, const TDisplayParams& Params, bool EscapeName);

// The same line with the record computed here: each reason a column cannot
// be filled is added to Logger (the digests' before the other columns') and
// sets Error.
std::string GetFileInfoStr(const TFileExtInfo& Info, std::int32_t Number, std::int32_t SizeWidth,
                           const TDisplayParams& Params, TVXSimpleLogger& Logger, bool& Error);
// One date column, list separator included; placeholders for a date-time of 0.
std::string GetDateTimeStr(TDateTime Value, std::string_view DateTimeSeparator,
                           std::string_view ListSeparator);

// The extension without its dot, upper-cased (Utf8ToUpper).
std::string UpperFileExt(std::string_view FileName);

// The type tests by extension (letter case ignored).
bool IsExeFile(std::string_view FileName);
bool IsDllFile(std::string_view FileName);
bool IsBatFile(std::string_view FileName);
bool IsCmdFile(std::string_view FileName);
bool IsBplFile(std::string_view FileName);
