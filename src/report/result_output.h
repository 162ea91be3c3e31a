#pragma once
// The end of a search run: the shown files with their colours and version
// blocks, the summary and the numbered error list.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "cli/app_params.h"
#include "records/file_record.h"
#include "records/file_results.h"
#include "console/color_parser.h"
#include "console/console.h"
#include "report/progress_line.h"
#include "support/simple_logger.h"

namespace report {

struct ShownTotals {
  std::int64_t FileCount = 0;
  std::int64_t TotalSize = 0;  // of the shown files whose size is known
};

// The writing side of the listing, for the one thread that writes: given the
// shown files in listing order, each with its record (ComputeFileRecord with
// Request()), it logs the record's errors and writes the file's line and,
// with -vi, its version block.
//
//   FileListWriter writer(params, errorColors, logger, sizeWidth);
//   for each shown file: writer.Write(info, ComputeFileRecord(info, writer.Request()));
//   then writer.Totals() for the summary.
class FileListWriter {
 public:
  FileListWriter(const TAppParams& Params, TConsoleColors ErrorColors, TVXSimpleLogger& Logger,
                 std::int32_t SizeWidth);

  // What every record of this listing must hold. Copyable; read-only, so
  // any thread may use it.
  const records::FileRecordRequest& Request() const { return request_; }

  // Writes the next shown file, numbered from 1 in call order.
  void Write(const TFileExtInfo& Info, const records::FileRecord& Record);

  const ShownTotals& Totals() const { return totals_; }

  // The status line while file data is read (shown only when it is wanted:
  // see report/progress_line.h). Its totals stay unknown unless set.
  ProgressLine& Progress() { return *progress_; }
  void SetProgressTotals(std::int64_t Files, std::int64_t Bytes);

  const TAppParams& Params() const { return params_; }

 private:
  const TAppParams& params_;
  TConsoleColors errorColors_;
  TVXSimpleLogger& logger_;
  std::int32_t sizeWidth_;
  records::FileRecordRequest request_;
  bool escapeNames_;
  TConColorParser parser_;
  std::string line_;  // the line being written, when it goes out without colours
  ShownTotals totals_;
  std::unique_ptr<ProgressLine> progress_;
};

}  // namespace report

// Writes Files[First..] through Writer, numbered on from the files it wrote
// before: each record computed on the pool (digests, version blocks) and
// written in order as soon as it and those before it are done. False when
// Ctrl-C stopped it.
bool WriteFileBatch(report::FileListWriter& Writer, const TFileInfoArray& Files, std::size_t First);

// Writes one line (and, with -vi, the version block) for every entry from
// the 1-based position FirstShown on, numbered from 1: report::FileListWriter with
// the records computed one after the other.
report::ShownTotals WriteFileList(const TFileInfoArray& Files, std::int64_t FirstShown,
                                  std::int32_t SizeWidth, const TAppParams& Params,
                                  TConsoleColors ErrorColors, TVXSimpleLogger& Logger);

// The name and a NUL byte on DataOutput() (-0); on a terminal the name is
// made terminal-safe first.
void WriteNulTerminated(const std::string& name);

// The JSON summary line on DataOutput() (the global timer stops here); after
// a search, Search holds its parameters and the line the query they make.
void WriteJsonSummary(const report::ShownTotals& Totals, const TVXSimpleLogger& Logger,
                      const TAppParams* Search = nullptr);

// "Files:", "Total size:" and "Elapsed time:" (the global timer stops here).
void WriteSummary(const report::ShownTotals& Totals);

// "Errors: N" in the error colours, then every logged error, numbered.
void WriteErrorList(const TVXSimpleLogger& Logger, TConsoleColors ErrorColors);
