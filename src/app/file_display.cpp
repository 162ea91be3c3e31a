/*
 * Builds the text line shown for one file: number, sizes, dates, attributes, digests and last the
 * name. A value that could not be read becomes a placeholder, a logged error and a set Error flag,
 * so the line keeps its columns and the caller still learns of the failure. Digests are computed
 * here or passed in ready-made; the other values are taken from the file record as they stand.
 */
#include "app/file_display.h"

#include <cstdio>

#include "app/date_time_format.h"
#include "hash/file_digests.h"
#include "search/file_info.h"
#include "support/strings.h"
#include "text/utf8.h"

namespace {

std::string Quoted(const std::string& fileName) {
  return "<color=yellow>\"" + fileName + "\"</color>";
}

void LogReadError(TVXSimpleLogger& logger, const char* part, const char* context,
                  const std::string& fileName) {
  logger.AddError(std::string("Cannot read <color=magenta>") + part + "</color> of the file: " +
                      Quoted(fileName),
                  context, 0, true);
}

// A digest column: the value, or the placeholder with the error logged.
std::string DigestColumn(bool ok, const std::string& hex, std::size_t digits, const char* name,
                         const char* what, const std::string& fileName, std::string_view separator,
                         TVXSimpleLogger& logger, bool& error) {
  if (ok) return hex + std::string(separator);
  error = true;
  logger.AddError(std::string("Cannot calculate the <color=magenta>") + name + "</color> " + what +
                      " of the file: " + Quoted(fileName),
                  name, 0, true);
  // One dash for each hex digit, 32 for MD5, so a failed column is as wide as a good one.
  return std::string(digits, '-') + std::string(separator);
}

}  // namespace

std::string UpperFileExt(std::string_view FileName) {
  // Upper-cased only: a name's blanks and control characters are part of it.
  return Utf8ToUpper(GetFileExt(FileName, true));
}

// A value of 0 means the time is unknown. Its placeholder is laid out like a real date: ten
// characters, the separator, then eight.
std::string GetDateTimeStr(TDateTime Value, std::string_view DateTimeSeparator,
                           std::string_view ListSeparator) {
  const std::string separator(DateTimeSeparator);
  if (Value != 0)
    return DateTimeToStrEx(Value, "$Y-$M-$D" + separator + "$H:$MIN:$S") + std::string(ListSeparator);
  return "xxxx-xx-xx" + separator + "xx:xx:xx" + std::string(ListSeparator);
}

// For a caller without digests: gets them here and hands them to the overload below, which reads
// no file data for them itself.
std::string GetFileInfoStr(const TFileExtInfo& Info, std::int32_t Number, std::int32_t SizeWidth,
                           const TDisplayParams& Params, TVXSimpleLogger& Logger, bool& Error) {
  const TFileDigests digests = GetFileDigests(Info.FileName, Params.CalcCrc32, Params.CalcMd5,
                                              Params.CalcSha1, Params.CalcSha2);
  return GetFileInfoStr(Info, digests, Number, SizeWidth, Params, Logger, Error);
}

std::string GetFileInfoStr(const TFileExtInfo& Info, const TFileDigests& d, std::int32_t Number,
                           std::int32_t SizeWidth, const TDisplayParams& Params,
                           TVXSimpleLogger& Logger, bool& Error) {
  // Cleared once here; from then on a column can only set it, so one good value never hides an
  // earlier failure.
  Error = false;
  const std::string& sep = Params.ListSeparator;
  const std::string& name = Info.FileName;

  // Digests first: their failures are logged before those of the other columns.
  std::string crc, md5, sha1, sha2;
  if (Params.CalcCrc32 || Params.CalcMd5 || Params.CalcSha1 || Params.CalcSha2) {
    if (Params.CalcCrc32) {
      // Eight hex digits and the terminating null. Leading zeros stay, so 0x1A2B gives "00001A2B".
      char hex[9];
      std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(d.Crc32));
      crc = DigestColumn(d.Crc32Ok, hex, 8, "CRC32", "cheksum", name, sep, Logger, Error);
    }
    if (Params.CalcMd5) md5 = DigestColumn(d.Md5Ok, d.Md5, 32, "MD5", "hash", name, sep, Logger, Error);
    if (Params.CalcSha1)
      sha1 = DigestColumn(d.Sha1Ok, d.Sha1, 40, "SHA-1", "hash", name, sep, Logger, Error);
    if (Params.CalcSha2)
      sha2 = DigestColumn(d.Sha256Ok, d.Sha256, 64, "SHA-2", "hash", name, sep, Logger, Error);
  }

  std::string line;
  if (Params.ShowFileNumbers) line += PadLeft(FormatThousands(Number), 3) + "." + sep;

  // A negative size means unknown; 0 is the real size of an empty file.
  const bool sizeUnknown = Info.Size < 0;
  if (Params.ShowFileSizeBytes)
    line += PadLeft(sizeUnknown ? "-" : FormatThousands(Info.Size), SizeWidth) + sep;
  if (Params.ShowFileSize)
    line += PadLeft(sizeUnknown ? "-" : FormatFileSize(Info.Size, "  B"), 10) + sep;
  // Tested once for both columns, so a file shown with two sizes is logged once, not twice.
  if ((Params.ShowFileSizeBytes || Params.ShowFileSize) && sizeUnknown) {
    Error = true;
    LogReadError(Logger, "size", "FileSize", name);
  }

  const struct {
    bool shown;
    TDateTime value;
    const char* part;
    const char* context;
  } dates[] = {
      {Params.ShowFileCreationTime, Info.CreationTime, "creation date", "C-Date"},
      {Params.ShowFileLastWriteTime, Info.LastWriteTime, "last write date", "LW-Date"},
      {Params.ShowFileLastAccessTime, Info.LastAccessTime, "last access date", "LA-Date"},
  };
  for (const auto& date : dates) {
    // A hidden date is skipped before the zero check, so it neither logs nor sets Error.
    if (!date.shown) continue;
    line += GetDateTimeStr(date.value, Params.DateTimeSeparator, sep);
    if (date.value == 0) {
      Error = true;
      LogReadError(Logger, date.part, date.context, name);
    }
  }

  if (Params.ShowFileAttrs) {
    // Negative attributes mark a failed read; 0 is a valid value and is formatted.
    if (Info.Attrs >= 0) {
      line += FileAttrsToStr(Info.Attrs, "-", true) + sep;
    } else {
      line += "-------" + sep;
      Error = true;
      LogReadError(Logger, "attributes", "Attrs", name);
    }
  }

  // The digests worked out first take their place here, after the attributes. The name ends the
  // line with no separator.
  return line + crc + md5 + sha1 + sha2 + name;
}

// These compare the upper-cased extension without its dot, so "setup.exe" and "SETUP.EXE" both
// match.
bool IsExeFile(std::string_view FileName) { return UpperFileExt(FileName) == "EXE"; }
bool IsDllFile(std::string_view FileName) { return UpperFileExt(FileName) == "DLL"; }
bool IsBatFile(std::string_view FileName) { return UpperFileExt(FileName) == "BAT"; }
bool IsCmdFile(std::string_view FileName) { return UpperFileExt(FileName) == "CMD"; }
bool IsBplFile(std::string_view FileName) { return UpperFileExt(FileName) == "BPL"; }
