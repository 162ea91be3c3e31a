#include "report/result_output.h"

#include <algorithm>
#include <optional>

#include "report/file_display.h"
#include "records/file_work.h"
#include "report/json_listing.h"
#include "report/progress_line.h"
#include "report/sums_listing.h"
#include "console/color_parser.h"
#include "console/output.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/interrupt.h"
#include "support/parallel_work.h"
#include "support/strings.h"
#include "support/time_logger.h"
#include "text/terminal_safe.h"
#include "versioninfo/version_info_str.h"

namespace {

// Claims of files read ahead of the one being written, per thread: enough to
// keep every thread busy while a slow file holds the line up, few enough to
// keep memory flat (a record holds no file data).
constexpr std::size_t kFilesInFlightPerThread = 4;
constexpr std::size_t kMostPerClaim = 16;

// How many files from Start on one thread takes at once: small files several
// together, so that the threads meet at the window's lock once per few files
// (a version block or a small file's digest costs less than waking the
// writing thread); a large file alone, never after small ones, whose lines
// would wait for its digest.
std::size_t FilesPerClaim(const TFileInfoArray& Files, std::size_t Start, bool Digests) {
  constexpr std::int64_t kClaimCost = 1024 * 1024;
  std::int64_t cost = 0;
  std::size_t n = 0;
  while (Start + n < Files.size() && n < kMostPerClaim) {
    const std::int64_t work = FileWorkOf(Files[Start + n], Digests);
    if (n > 0 && cost + work > kClaimCost) break;
    cost += work;
    ++n;
  }
  return n;
}

TDisplayParams DisplayParamsOf(const TAppParams& p) {
  TDisplayParams d;
  d.ListSeparator = p.ListSeparator;
  d.DateTimeSeparator = p.DateTimeSeparator;
  d.ShowFileNumbers = p.ShowFileNumbers;
  d.ShowFileSizeBytes = p.ShowFileSizeBytes;
  d.ShowFileSize = p.ShowFileSize;
  d.ShowFileAttrs = p.ShowFileAttrs;
  d.ShowFileCreationTime = p.ShowFileCreationTime;
  d.ShowFileLastWriteTime = p.ShowFileLastWriteTime;
  d.ShowFileLastAccessTime = p.ShowFileLastAccessTime;
  d.ShowLinkTargets = p.ShowLinkTargets;
  d.CalcCrc32 = p.CalcCrc32;
  d.CalcMd5 = p.CalcMd5;
  d.CalcSha1 = p.CalcSha1;
  d.CalcSha2 = p.CalcSha2;
  return d;
}

// The colours of a line without errors: dark grey for an entry another one
// shadows (--conflicts), else the first enabled type that matches. Linux
// programs have no extension: an execute bit makes a file an EXE there.
TConsoleColors TypeColors(const TFileExtInfo& info, const TAppParams& p) {
  if (info.Shadowed) return TConsoleColors{ConColor::DarkGray, NoColor};
  const std::string ext = UpperFileExt(info.FileName);
  if (p.HighlightExe && ext == "EXE") return p.ExeColors;
  if (p.HighlightDll && ext == "DLL") return p.DllColors;
  if (p.HighlightBat && ext == "BAT") return p.BatColors;
  if (p.HighlightCmd && ext == "CMD") return p.CmdColors;
  if (p.HighlightBpl && ext == "BPL") return p.BplColors;
  if (p.HighlightExe && info.ExecuteBit) return p.ExeColors;
  return TConsoleColors{NoColor, NoColor};
}

}  // namespace

void WriteNulTerminated(const std::string& name) {
  // The bytes stay exact for a program reading them; only a terminal gets
  // them made safe.
  TOutputStream& out = DataOutput();
  out.WriteBytes(StdOutIsTerminal() ? TerminalSafeText(name) : name);
  out.WriteBytes(std::string_view("\0", 1));
}

report::FileListWriter::FileListWriter(const TAppParams& Params, TConsoleColors ErrorColors,
                                       TVXSimpleLogger& Logger, std::int32_t SizeWidth)
    : params_(Params),
      errorColors_(ErrorColors),
      logger_(Logger),
      sizeWidth_(SizeWidth),
      escapeNames_(OutsideTextNeedsEscaping()),
      progress_(std::make_unique<report::ProgressLine>(
          report::ProgressLine::WantedFor(ReadsFileData(Params),
                                          platform::QueryStdOutConsole().IsConsole,
                                          platform::StdErrIsTerminal()),
          -1, -1, [](const std::string& text) { platform::WriteStdErr(text); },
          &platform::MonotonicMs)) {
  // -0 writes names only: no column is computed, and none can fail.
  if (Params.ListingFormat != lfPrint0) {
    request_.Columns = DisplayParamsOf(Params);
    request_.Version = Params.ShowVersionInfo;
    request_.VersionAsText = Params.ListingFormat != lfJson;
  }
  // --sums writes digests only: no other column can fail.
  if (Params.ListingFormat == lfGnuSums || Params.ListingFormat == lfBsdSums) {
    request_.Columns = SumsColumns(request_.Columns);
    request_.Version = false;
  }
  request_.EscapeNames = escapeNames_;
  request_.Conflicts = Params.ShowConflicts;
  parser_.CaseSensitive = Params.HighlightStrCaseSensitive;
  parser_.AddHighlightedText(Params.HighlightStr, Params.HighlightStrColors);
  parser_.AddHighlightedText(Params.HighlightStr2, Params.HighlightStr2Colors);
}

void report::FileListWriter::SetProgressTotals(std::int64_t Files, std::int64_t Bytes) {
  progress_->SetTotals(Files, Bytes);
}

void report::FileListWriter::Write(const TFileExtInfo& Info, const records::FileRecord& Record) {
  ++totals_.FileCount;
  if (Info.Size >= 0) totals_.TotalSize += Info.Size;
  LogFileErrors(Record, logger_);
  if (params_.ListingFormat == lfJson) {
    DataOutput().WriteBytes(JsonFileLine(Info, Record, request_));
    return;
  }
  if (params_.ListingFormat == lfPrint0) {
    WriteNulTerminated(Info.FileName);
    return;
  }
  if (params_.ListingFormat == lfGnuSums || params_.ListingFormat == lfBsdSums) {
    DataOutput().WriteBytes(
        SumsLines(Info, Record, request_.Columns, params_.ListingFormat, StdOutIsTerminal()));
    return;
  }
  const bool error = !Record.Errors.empty();
  if (!ConsoleAvailable(Output()) && parser_.Highlights().empty()) {
    // No colour reaches the output and nothing is marked: the line is its
    // one segment, written as it stands from a buffer every line reuses.
    line_.clear();
    AppendFileLine(line_, Info, Record, static_cast<std::int32_t>(totals_.FileCount), sizeWidth_,
                   request_.Columns, escapeNames_);
    Output().WriteLn(line_);
  } else {
    parser_.ClearSegments();
    parser_.Text = FormatFileLine(Info, Record, static_cast<std::int32_t>(totals_.FileCount),
                                  sizeWidth_, request_.Columns, escapeNames_);
    parser_.SetDefaultColors(error ? errorColors_ : TypeColors(Info, params_));
    parser_.Parse();
    parser_.WriteSegments();
    Output().WriteLn();
  }

  if (Record.VersionText || Record.Version) {
    parser_.ClearSegments();
    parser_.SetDefaultColors(NoColor, NoColor);
    parser_.Text = Record.VersionText ? *Record.VersionText
                                      : VersionBlockForListing(*Record.Version, escapeNames_);
    parser_.Parse();
    parser_.WriteSegments();
    Output().WriteLn();
  }
}

bool WriteFileBatch(report::FileListWriter& Writer, const TFileInfoArray& Files,
                    std::size_t First) {
  const TAppParams& params = Writer.Params();
  const records::FileRecordRequest& request = Writer.Request();
  if (!ReadsFileData(params)) {
    // Nothing to read: the records are made as the lines are written.
    for (std::size_t i = First; i < Files.size(); ++i) {
      if (platform::InterruptFlag().load(std::memory_order_relaxed)) return false;
      Writer.Write(Files[i], ComputeFileRecord(Files[i], request));
      FlushOutputIfDue();
    }
    return true;
  }
  // Files are read ahead on the pool, a few per thread, and written in order;
  // Ctrl-C stops the reading between blocks.
  const std::size_t shown = First < Files.size() ? Files.size() - First : 0;
  const bool digests = params.CalcCrc32 || params.CalcMd5 || params.CalcSha1 || params.CalcSha2;
  const unsigned threads = ThreadsWorthStarting(Files, First, digests, StorageJobCount(params));
  report::ProgressLine& progress = Writer.Progress();
  TDigestPassOptions pass;
  pass.SideBySide = JobCount(params) > 1;  // one large file uses the threads too
  pass.Control.Stop = &platform::InterruptFlag();
  pass.Control.OnBlock = [&progress, threads](std::size_t size) {
    progress.AddBytes(static_cast<std::int64_t>(size));
    if (threads > 1) return;
    // The reading thread is the writing one: the lines before this file
    // leave while it is read, and a reader gone ends the run.
    progress.Tick();
    FlushOutputIfDue();
    EndOutputIfReaderGone();
  };
  // The lines done leave before the writer waits for the next, and while it
  // waits a reader gone (`| head -1`) ends the run.
  TWaitHooks wait;
  wait.Waiting = &FlushOutputForWait;
  wait.Idle = [&progress] {
    progress.Tick();
    EndOutputIfReaderGone();
  };
  wait.IdleMs = 20;
  return RunInOrder<records::FileRecord>(
      shown, threads, kFilesInFlightPerThread * kMostPerClaim * threads,
      [&](std::size_t i) { return ComputeFileRecord(Files[First + i], request, pass); },
      [&](std::size_t i, const records::FileRecord& record) {
        const TFileExtInfo& info = Files[First + i];
        Writer.Write(info, record);
        FlushOutputIfDue();
        progress.FileDone(digests ? 0 : info.Size);
        progress.Tick();
      },
      &platform::InterruptFlag(), wait,
      [&](std::size_t i) { return FilesPerClaim(Files, First + i, digests); });
}

report::ShownTotals WriteFileList(const TFileInfoArray& Files, std::int64_t FirstShown,
                                  std::int32_t SizeWidth, const TAppParams& Params,
                                  TConsoleColors ErrorColors, TVXSimpleLogger& Logger) {
  report::FileListWriter writer(Params, ErrorColors, Logger, SizeWidth);
  const std::size_t first = FirstShown > 1 ? static_cast<std::size_t>(FirstShown - 1) : 0;
  if (ReadsFileData(Params)) {
    std::int64_t totalBytes = 0;
    for (std::size_t i = first; i < Files.size(); ++i)
      totalBytes += std::max<std::int64_t>(Files[i].Size, 0);
    writer.SetProgressTotals(first < Files.size() ? static_cast<std::int64_t>(Files.size() - first) : 0,
                             totalBytes);
  }
  WriteFileBatch(writer, Files, first);
  return writer.Totals();
}

void WriteJsonSummary(const report::ShownTotals& Totals, const TVXSimpleLogger& Logger,
                      const TAppParams* Search) {
  StopGlobalTimer();
  const std::optional<checksums::SearchQuery> query =
      Search ? std::optional(checksums::QueryOf(*Search)) : std::nullopt;
  DataOutput().WriteBytes(JsonSummaryLine(Totals.FileCount, Totals.TotalSize, Logger.ErrorCount(),
                                          GlobalElapsedMs(), query ? &*query : nullptr));
}

void WriteSummary(const report::ShownTotals& Totals) {
  Output().WriteLn("Files: " + FormatThousands(Totals.FileCount));
  Output().WriteLn("Total size: " + FormatThousands(Totals.TotalSize) + " bytes  [" +
                   FormatFileSize(Totals.TotalSize, " bytes") + "]");
  StopGlobalTimer();
  Output().WriteLn("Elapsed time: " + GlobalElapsedTimeStr());
}

void WriteErrorList(const TVXSimpleLogger& Logger, TConsoleColors ErrorColors) {
  WriteColoredTextLn("Errors: " + FormatThousands(Logger.ErrorCount()), ErrorColors);
  std::int32_t number = 0;
  // Counted once: the count walks every entry.
  const std::int32_t count = Logger.Count();
  for (std::int32_t i = 0; i < count; ++i) {
    const TLogItem item = Logger.GetItem(i);
    if (!TVXSimpleLogger::IsError(item)) continue;
    ++number;
    std::string line(1, ' ');
    line += PadLeft(FormatThousands(number), 3);
    line += ". [";
    line += item.Context;
    line += "] ";
    line += item.Text;
    WriteTaggedTextLn(line);
  }
}
