#pragma once
// Everything one listing entry needs beyond its TFileExtInfo, computed apart
// from writing it: ComputeFileRecord reads the file (digests, version block)
// and collects the file's errors as data, and touches no logger, console or
// output stream, so it may run on any thread, for many files at once. The
// writing thread then hands Errors to the logger in order (LogFileErrors) and
// formats the entry: the text line (FormatFileLine in report/file_display.h) or
// the JSON object (report/json_listing.h).
#include <optional>
#include <string>
#include <vector>

#include "hash/file_digests.h"
#include "records/display_params.h"
#include "records/file_results.h"
#include "support/simple_logger.h"
#include "versioninfo/version_info_str.h"

namespace records {

// One entry for the error list.
struct FileError {
  std::string Context;  // "CRC32", "MD5", "SHA-1", "SHA-2", "FileSize", "C-Date", ...
  std::string Message;  // with colour tags, as the error list shows it
  std::string Plain;    // the same text without colour markup
};

struct FileRecord {
  TFileDigests Digests;                  // the requested values (Ok false where they failed)
  std::optional<TVersionBlock> Version;  // with the version request, when the file has one
  // With VersionAsText instead of Version: the block's lines as the text
  // listing shows them (VersionBlockForListing).
  std::optional<std::string> VersionText;
  std::vector<FileError> Errors;  // in the order the error list shows them
};

// What to compute. Columns decides the digests and which unreadable columns
// count as errors; Version asks for the version block. With EscapeNames the
// file name inside the messages is made terminal-safe (TerminalSafeText).
struct FileRecordRequest {
  TDisplayParams Columns;
  bool Version = false;
  // The block laid out for the text listing where the record is computed
  // (often on a worker thread), rather than by the thread that writes it.
  bool VersionAsText = false;
  bool EscapeNames = false;
  bool Conflicts = false;  // --conflicts: the JSON line says whether the file is shadowed
};

}  // namespace records

// The record of one file. Never raises for a file that cannot be read: its
// failures become Errors (digests first, in column order, then size, the
// three dates and the attributes, each only when its column is requested).
// Pass says how the digests' read pass runs (hash/file_digests.h).
records::FileRecord ComputeFileRecord(const TFileExtInfo& Info,
                                      const records::FileRecordRequest& Request,
                                      const TDigestPassOptions& Pass = {});

// The version block as the text listing shows it: the labelled lines, with
// every string from the file made terminal-safe first when Escape is set.
std::string VersionBlockForListing(const TVersionBlock& Block, bool Escape);

// Adds every error of Record to Logger, in order (category 0, flagged).
void LogFileErrors(const records::FileRecord& Record, TVXSimpleLogger& Logger);
