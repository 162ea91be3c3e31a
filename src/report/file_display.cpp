/*
 * Builds the listing line of one file by appending the requested columns in a fixed order, each
 * followed by the list separator, and the path last. AppendFileLine does the work; FormatFileLine
 * gives it a fresh string, and GetFileInfoStr first computes the record and logs its errors. A
 * value that could not be read arrives as a marker (negative size or attributes, date 0, a
 * digest's false flag) and becomes a placeholder, so later columns keep their place. The extension
 * tests at the end stand apart from this.
 */
#include "report/file_display.h"

#include <cstdio>
#include <utility>

#include "report/date_time_format.h"
#include "records/file_record.h"
#include "search/file_info.h"
#include "support/strings.h"
#include "text/terminal_safe.h"
#include "text/utf8.h"

namespace {

// A digest column: the value, or the placeholder when it could not be computed.
std::string DigestColumn(bool ok, const std::string& hex, std::size_t digits,
                         std::string_view separator) {
  // The digits argument sets only the number of dashes; a computed value is written as it comes.
  return (ok ? hex : std::string(digits, '-')) + std::string(separator);
}

}  // namespace

std::string UpperFileExt(std::string_view FileName) {
  // Upper-cased only: a name's blanks and control characters are part of it.
  return Utf8ToUpper(GetFileExt(FileName, true));
}

std::string GetDateTimeStr(TDateTime Value, std::string_view DateTimeSeparator,
                           std::string_view ListSeparator) {
  // The separator becomes part of the pattern, so a token inside it is replaced as well: "$H"
  // between date and time would print the hour.
  const std::string separator(DateTimeSeparator);
  if (Value != 0)
    return DateTimeToStrEx(Value, "$Y-$M-$D" + separator + "$H:$MIN:$S") + std::string(ListSeparator);
  return "xxxx-xx-xx" + separator + "xx:xx:xx" + std::string(ListSeparator);
}

std::string FormatFileLine(const TFileExtInfo& Info, const records::FileRecord& Record,
                           std::int32_t Number, std::int32_t SizeWidth,
                           const TDisplayParams& Params, bool EscapeName) {
  std::string line;
  AppendFileLine(line, Info, Record, Number, SizeWidth, Params, EscapeName);
  return line;
}

// Adds to whatever line already holds and never clears it; a caller that reuses the buffer decides
// when to empty it and adds its own line end.
void AppendFileLine(std::string& line, const TFileExtInfo& Info,
                    const records::FileRecord& Record, std::int32_t Number,
                    std::int32_t SizeWidth, const TDisplayParams& Params, bool EscapeName) {
  const std::string& sep = Params.ListSeparator;
  if (Params.ShowFileNumbers) line += PadLeft(FormatThousands(Number), 3) + "." + sep;

  // Only a negative size is unknown; 0 is a real size and is printed as a number.
  const bool sizeUnknown = Info.Size < 0;
  if (Params.ShowFileSizeBytes)
    line += PadLeft(sizeUnknown ? "-" : FormatThousands(Info.Size), SizeWidth) + sep;
  if (Params.ShowFileSize)
    line += PadLeft(sizeUnknown ? "-" : FormatFileSize(Info.Size, "  B"), 10) + sep;

  const std::pair<bool, TDateTime> dates[] = {
      {Params.ShowFileCreationTime, Info.CreationTime},
      {Params.ShowFileLastWriteTime, Info.LastWriteTime},
      {Params.ShowFileLastAccessTime, Info.LastAccessTime},
  };
  for (const auto& [shown, value] : dates)
    if (shown) line += GetDateTimeStr(value, Params.DateTimeSeparator, sep);

  if (Params.ShowFileAttrs)
    line += (Info.Attrs >= 0 ? FileAttrsToStr(Info.Attrs, "-", true) : std::string("-------")) + sep;

  const TFileDigests& d = Record.Digests;
  if (Params.CalcCrc32) {
    // Eight digits and the closing NUL. The text is made even when the checksum failed, and
    // DigestColumn then drops it for dashes.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(d.Crc32));
    line += DigestColumn(d.Crc32Ok, hex, 8, sep);
  }
  if (Params.CalcMd5) line += DigestColumn(d.Md5Ok, d.Md5, 32, sep);
  if (Params.CalcSha1) line += DigestColumn(d.Sha1Ok, d.Sha1, 40, sep);
  if (Params.CalcSha2) line += DigestColumn(d.Sha256Ok, d.Sha256, 64, sep);

  line += EscapeName ? TerminalSafeText(Info.FileName) : Info.FileName;
  if (Params.ShowLinkTargets && !Info.LinkTarget.empty())
    line += " -> " + (EscapeName ? TerminalSafeText(Info.LinkTarget) : Info.LinkTarget);
}

// Error is overwritten, not accumulated: a file without errors sets it to false even if an earlier
// file had set it. The path is written unescaped.
std::string GetFileInfoStr(const TFileExtInfo& Info, std::int32_t Number, std::int32_t SizeWidth,
                           const TDisplayParams& Params, TVXSimpleLogger& Logger, bool& Error) {
  const records::FileRecord record =
      ComputeFileRecord(Info, records::FileRecordRequest{Params, false, false});
  LogFileErrors(record, Logger);
  Error = !record.Errors.empty();
  return FormatFileLine(Info, record, Number, SizeWidth, Params, false);
}

bool IsExeFile(std::string_view FileName) { return UpperFileExt(FileName) == "EXE"; }
bool IsDllFile(std::string_view FileName) { return UpperFileExt(FileName) == "DLL"; }
bool IsBatFile(std::string_view FileName) { return UpperFileExt(FileName) == "BAT"; }
bool IsCmdFile(std::string_view FileName) { return UpperFileExt(FileName) == "CMD"; }
bool IsBplFile(std::string_view FileName) { return UpperFileExt(FileName) == "BPL"; }
