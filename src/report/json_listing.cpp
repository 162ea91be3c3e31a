/*
 * Writes the machine-readable listing: one JSON object per line, each with a type and its data.
 * The line builders for files, directories and the summary fill a TJsonWriter and hand it to
 * JsonRecordLine, which adds the envelope and the newline. A value that was asked for but could
 * not be obtained is written as null, whereas one that was not asked for has no key. VersionNumber
 * and WriteVersion are shared with other reports.
 */
#include "report/json_listing.h"

#include <cstdio>
#include <set>

#include "pe/version_reader.h"
#include "report/date_time_format.h"
#include "platform/clock.h"
#include "search/file_info.h"
#include "text/ascii.h"
#include "versioninfo/code_page_names.h"

namespace {

// A value of 0 means no known time. The UTC offset is looked up for the value itself, not for the
// present moment, so it can differ between two times of one file.
void WriteTime(TJsonWriter& w, const char* key, TDateTime value) {
  w.Key(key);
  if (value == 0)
    w.Null();
  else
    w.String(DateTimeToIso8601(value, platform::LocalUtcOffsetMinutes(value)));
}

// Digests are shown upper-case in the listing, lower-case here (as sha256sum writes them).
void WriteDigest(TJsonWriter& w, const char* key, bool ok, const std::string& upperHex) {
  w.Key(key);
  if (!ok) {
    w.Null();
    return;
  }
  std::string hex = upperHex;
  for (char& c : hex) c = AsciiLower(c);
  w.String(hex);
}

}  // namespace

// Each 32-bit half carries two 16-bit numbers, the high one first: 0x00010002 and 0x00030004 give
// 1.2.3.4.
std::string VersionNumber(std::uint32_t ms, std::uint32_t ls) {
  return std::to_string(ms >> 16) + "." + std::to_string(ms & 0xFFFF) + "." +
         std::to_string(ls >> 16) + "." + std::to_string(ls & 0xFFFF);
}

void WriteVersion(TJsonWriter& w, const TVersionBlock& block) {
  w.BeginObject().Key("fixed");
  if (block.FixedInfoPresent) {
    const pe::FixedFileInfo& f = block.FixedFileInfo;
    w.BeginObject();
    w.Key("file_version").String(VersionNumber(f.dwFileVersionMS, f.dwFileVersionLS));
    w.Key("product_version").String(VersionNumber(f.dwProductVersionMS, f.dwProductVersionLS));
    // The mask tells which flag bits are valid; the others are cleared so that they are not
    // reported as set.
    w.Key("flags").Int(f.dwFileFlags & f.dwFileFlagsMask);
    w.Key("os").Int(f.dwFileOS);
    w.Key("type").Int(f.dwFileType);
    w.Key("subtype").Int(f.dwFileSubtype);
    w.EndObject();
  } else {
    w.Null();
  }
  const TVIStringInfoItem& item = block.Item;
  w.Key("translation").BeginObject();
  w.Key("language").Int(item.Language).Key("language_name").String(item.LanguageName);
  w.Key("code_page").Int(item.CodePage).Key("code_page_name").String(CodePageName(item.CodePage));
  w.EndObject();
  // Every string of the table, under the name the resource files it under;
  // a name stored twice keeps its first text.
  w.Key("strings").BeginObject();
  // Repeated keys in one object would leave the choice of text to the reader's parser. Names are
  // compared exactly, so two that differ in letter case are both written.
  std::set<std::string> written;
  for (const auto& [name, text] : item.Strings)
    if (written.insert(name).second) w.Key(name).String(text);
  w.EndObject().EndObject();
}


// Type goes in without escaping and must be plain text; Data must already be a complete value,
// with its outer object closed.
std::string JsonRecordLine(const char* Type, const TJsonWriter& Data) {
  return "{\"type\":\"" + std::string(Type) + "\",\"data\":" + Data.Text() + "}\n";
}

// Size, times and attributes are written whatever the Show columns say; only the digests, the
// version and the shadowed flag depend on the request.
std::string JsonFileLine(const TFileExtInfo& Info, const records::FileRecord& Record,
                         const records::FileRecordRequest& Request) {
  const TDisplayParams& c = Request.Columns;
  TJsonWriter w;
  w.BeginObject().Key("path");
  WriteJsonPath(w, Info.FileName);
  w.Key("size");
  if (Info.Size >= 0)
    w.Int(Info.Size);
  else
    w.Null();
  WriteTime(w, "created", Info.CreationTime);
  WriteTime(w, "written", Info.LastWriteTime);
  WriteTime(w, "accessed", Info.LastAccessTime);
  w.Key("attributes");
  if (Info.Attrs >= 0)
    w.String(FileAttrsToStr(Info.Attrs, "-", true));
  else
    w.Null();
  if (Request.Conflicts) w.Key("shadowed").Bool(Info.Shadowed);
  if (!Info.LinkTarget.empty()) {
    w.Key("target");
    WriteJsonPath(w, Info.LinkTarget);
  }

  const TFileDigests& d = Record.Digests;
  if (c.CalcCrc32) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(d.Crc32));
    WriteDigest(w, "crc32", d.Crc32Ok, hex);
  }
  if (c.CalcMd5) WriteDigest(w, "md5", d.Md5Ok, d.Md5);
  if (c.CalcSha1) WriteDigest(w, "sha1", d.Sha1Ok, d.Sha1);
  if (c.CalcSha2) WriteDigest(w, "sha256", d.Sha256Ok, d.Sha256);
  if (Request.Version) {
    w.Key("version");
    if (Record.Version)
      WriteVersion(w, *Record.Version);
    else
      w.Null();
  }
  // Always present, so a file without errors has an empty array.
  w.Key("errors").BeginArray();
  for (const records::FileError& error : Record.Errors)
    w.BeginObject().Key("context").String(error.Context).Key("message").String(error.Plain).EndObject();
  w.EndArray().EndObject();
  return JsonRecordLine("file", w);
}

std::string JsonDirLine(std::int32_t Index, std::string_view Path,
                        const std::function<void(TJsonWriter&)>& More) {
  TJsonWriter w;
  w.BeginObject().Key("index").Int(Index).Key("path");
  WriteJsonPath(w, Path);
  // Runs while the object is still open: it should add whole key and value pairs and leave the
  // closing to this function. An empty function is skipped.
  if (More) More(w);
  w.EndObject();
  return JsonRecordLine("dir", w);
}

std::string JsonSummaryLine(std::int64_t Files, std::int64_t TotalSize, std::int32_t Errors,
                            std::int64_t ElapsedMs, const checksums::SearchQuery* Query) {
  TJsonWriter w;
  w.BeginObject().Key("files").Int(Files).Key("total_size").Int(TotalSize);
  w.Key("errors").Int(Errors).Key("elapsed_ms").Int(ElapsedMs);
  // Without a query the key is left out, not written as null.
  if (Query) {
    w.Key("query");
    checksums::WriteQuery(w, *Query);
  }
  w.EndObject();
  return JsonRecordLine("summary", w);
}
