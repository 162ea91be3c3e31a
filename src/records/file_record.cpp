/*
 * Builds the record of one file and later hands its errors to the logger. ComputeFileRecord runs
 * the digests first, then checks the columns already read into the TFileExtInfo, then fetches the
 * version block; the order of these steps is the order of the errors. Each failure passes through
 * a collector that writes straight into the record, once with colour tags and once plain. Nothing
 * is shared between calls except what the caller passes in.
 */
#include "records/file_record.h"

#include "console/color_parser.h"
#include "text/terminal_safe.h"

namespace {

// Collects the errors of one file, with the name shown as the request asks.
class ErrorCollector {
 public:
  // The name is made safe only for an error: most files have none.
  ErrorCollector(const std::string& fileName, bool escape, std::vector<records::FileError>& errors)
      : name_(fileName), escape_(escape), errors_(errors) {}

  // Cannot read <part> of the file: "<name>"
  void ReadError(const char* part, const char* context) {
    Add(context, std::string("Cannot read <color=magenta>") + part + "</color> of the file: ",
        std::string("Cannot read ") + part + " of the file: ");
  }

  // Cannot calculate the <digest> <what> of the file: "<name>" (<reason>)
  void DigestError(const char* digest, const char* what, const std::string& reason) {
    const std::string tail = std::string(" ") + what + " of the file: ";
    Add(digest, std::string("Cannot calculate the <color=magenta>") + digest + "</color>" + tail,
        std::string("Cannot calculate the ") + digest + tail, reason);
  }

 private:
  // Both public methods end here with two wordings of the same sentence, which must be kept in
  // step: tagged for the error list, plain for output without markup.
  void Add(const char* context, const std::string& tagged, const std::string& plain,
           const std::string& reason = {}) {
    // The name in yellow, as it stands, whatever markup it looks like; the
    // system's reason after it, as plain text.
    const std::string why = reason.empty() ? "" : " (" + reason + ")";
    // Only the tagged message is escaped. A name holding byte 0x1B shows as \x1B there, while
    // Plain keeps the raw byte.
    const std::string shown = escape_ ? TerminalSafeText(name_) : name_;
    errors_.push_back(records::FileError{context,
                                         tagged + TaggedLiteral("\"" + shown + "\"", "yellow") +
                                             UntaggedLiteral(escape_ ? TerminalSafeText(why) : why),
                                         plain + "\"" + name_ + "\"" + why});
  }

  // References, not copies: the file name and the error list must outlive the collector.
  const std::string& name_;
  bool escape_;
  std::vector<records::FileError>& errors_;
};

}  // namespace

records::FileRecord ComputeFileRecord(const TFileExtInfo& Info,
                                      const records::FileRecordRequest& Request,
                                      const TDigestPassOptions& Pass) {
  const TDisplayParams& c = Request.Columns;
  records::FileRecord record;
  ErrorCollector errors(Info.FileName, Request.EscapeNames, record.Errors);

  // With no digest column set the file's data is not read for digests, and Digests keeps its
  // defaults.
  if (c.CalcCrc32 || c.CalcMd5 || c.CalcSha1 || c.CalcSha2) {
    record.Digests = GetFileDigests(Info.FileName, c.CalcCrc32, c.CalcMd5, c.CalcSha1, c.CalcSha2,
                                    Pass);
    const TFileDigests& d = record.Digests;
    if (c.CalcCrc32 && !d.Crc32Ok) errors.DigestError("CRC32", "cheksum", d.Crc32Reason);
    if (c.CalcMd5 && !d.Md5Ok) errors.DigestError("MD5", "hash", d.Md5Reason);
    if (c.CalcSha1 && !d.Sha1Ok) errors.DigestError("SHA-1", "hash", d.Sha1Reason);
    if (c.CalcSha2 && !d.Sha256Ok) errors.DigestError("SHA-2", "hash", d.Sha256Reason);
  }

  // Negative means the size is unknown; 0 is a valid empty file. Both size columns together still
  // give a single error.
  if ((c.ShowFileSizeBytes || c.ShowFileSize) && Info.Size < 0) errors.ReadError("size", "FileSize");
  // A time of 0 marks one that could not be read, as the fill step leaves it.
  if (c.ShowFileCreationTime && Info.CreationTime == 0) errors.ReadError("creation date", "C-Date");
  if (c.ShowFileLastWriteTime && Info.LastWriteTime == 0)
    errors.ReadError("last write date", "LW-Date");
  if (c.ShowFileLastAccessTime && Info.LastAccessTime == 0)
    errors.ReadError("last access date", "LA-Date");
  if (c.ShowFileAttrs && Info.Attrs < 0) errors.ReadError("attributes", "Attrs");

  // A file without a version block adds no error; both version fields simply stay empty.
  if (Request.Version) {
    // A block shown as text never names its language.
    record.Version = GetVersionBlock(Info.FileName, !Request.VersionAsText);
    if (Request.VersionAsText && record.Version) {
      record.VersionText = VersionBlockForListing(*record.Version, Request.EscapeNames);
      // Only one form is kept: once the text exists the block is dropped.
      record.Version.reset();
    }
  }
  return record;
}

std::string VersionBlockForListing(const TVersionBlock& Block, bool Escape) {
  if (!Escape) return RepairSignBytes(VersionBlockText(Block));
  // The caller's block is const, so the escaped strings go into a copy. Escaping each field before
  // the layout, not the finished text, leaves the labels and line breaks alone.
  TVersionBlock safe = Block;
  // Walks a table of member pointers; a string field absent from that table would reach the
  // terminal unescaped.
  for (const TVIStringField& field : VersionStringFields)
    safe.Item.*field.Field = TerminalSafeText(RepairSignBytes(Block.Item.*field.Field));
  return VersionBlockText(safe);
}

void LogFileErrors(const records::FileRecord& Record, TVXSimpleLogger& Logger) {
  for (const records::FileError& error : Record.Errors)
    Logger.AddError(error.Message, error.Context, 0, true);
}
