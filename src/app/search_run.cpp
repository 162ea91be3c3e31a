// The search run: masks and directories in, the listing, summary and error
// list out.

#include "app/app.h"
#include "app/listing_stream.h"
#include "pathenv/commands.h"
#include "pathenv/conflicts.h"
#include "pathenv/dir_list.h"
#include "pathenv/path_list.h"
#include "records/file_work.h"
#include "report/result_output.h"
#include "console/console.h"
#include "console/output.h"
#include "platform/console.h"
#include "platform/filesystem.h"
#include "platform/interrupt.h"
#include "platform/process.h"
#include "search/file_searcher.h"
#include "search/mask.h"
#include "support/exception.h"
#include "support/strings.h"
#include "support/time_logger.h"
#include "text/terminal_safe.h"

namespace {

pathenv::ConflictOptions ConflictOptionsOf(const TAppParams& p, unsigned threads) {
  pathenv::ConflictOptions o;
  o.CaseSensitive = p.CaseSensitive;
  o.SortBy = p.SortBy;
  o.Ascending = p.SortDirection == sdAscending;
  o.LimitMode = p.LimitMode;
  o.LimitCount = p.LimitCount;
  o.Threads = threads;
  o.Stop = &platform::InterruptFlag();
  // Under -x a command's forms (tool.bat, tool.exe) are one name.
  o.Commands = p.CommandsOnly;
  o.CommandExtensions = CommandExtensionsFor(p);
  return o;
}

// Whether the listing can be written while the search goes on: nothing asks
// for the whole set first (a sort, a last-N limit, conflict groups, or the
// width of the byte-size column, which the largest size sets).
bool ListingStreams(const TAppParams& p) {
  return !p.ShowConflicts && p.SortBy == sbNone && p.LimitMode != lmLast && !p.ShowFileSizeBytes;
}

// Whether every mask parses. A listing that streams has written lines by the
// time a bad mask is first tested; the collecting run reports it before any.
bool AllMasksValid(const std::vector<std::string>& masks, bool caseSensitive) {
  try {
    for (const std::string& mask : masks) TMask check(mask, caseSensitive);
  } catch (const EConvertError&) {
    return false;
  }
  return true;
}

}  // namespace

bool TApp::Interrupted() {
  if (!platform::InterruptFlag().load(std::memory_order_relaxed)) return false;
  RestoreDefaultColors();
  SetExitCode(platform::InterruptExitCode());
  return true;
}

void TApp::PerformMainAction() {
  TAppParams& p = AppParams;
  StartGlobalTimer();
  // Ctrl-C from here on stops the run between steps, files and blocks.
  platform::InstallInterruptHandler();
  TVXFileSearcher searcher;
  std::vector<std::string> extensions;
  const std::vector<std::string> masks = SetUpSearch(searcher, extensions);
  // Names of --dir directories that cannot be searched; the run goes on.
  WarnAboutGivenDirs(searcher);
  if (p.Quiet && !p.ShowConflicts) {
    // Only the exit code answers: the first file found ends the search.
    const bool found = searcher.AnyFileFound();
    if (!Interrupted()) SetExitCode(found ? 0 : 2);
    return;
  }
  // With --conflicts the limits count names, known only after the search.
  if (p.LimitMode == lmFirst && p.LimitCount > 0 && !p.ShowConflicts)
    searcher.FileCountLimit = p.LimitCount;

  report::ShownTotals totals;
  const bool listed = ListingStreams(p) && AllMasksValid(masks, searcher.MasksCaseSensitive)
                          ? StreamFileList(searcher, totals)
                          : CollectFileList(searcher, totals);
  if (Interrupted() || !listed) return;
  if (totals.FileCount == 0) {
    SetExitCode(2);
    Messages().WriteLn("No files found.");
  }
  // With --json the summary is always the last line of the data.
  if (p.ListingFormat == lfJson)
    WriteJsonSummary(totals, *Logger, &p);
  else if (p.ShowSummary)
    WriteSummary(totals);
  if (p.ShowErrors && Logger->ErrorCount() > 0) WriteErrorList(*Logger, ErrorColors);
}

bool TApp::StreamFileList(TVXFileSearcher& searcher, report::ShownTotals& totals) {
  app::ListingStream stream(AppParams, ErrorColors, *Logger);
  // Each file leaves the search as soon as it is found, once: a file found
  // by two masks is listed once, names compared the way the file system
  // compares them (on a case-sensitive one "Tool" and "tool" are two files).
  const bool searched =
      searcher.SearchEach([&stream](const std::string& fileName) { return stream.Add(fileName); });
  if (!searched && Interrupted()) return false;
  if (!stream.Finish()) return false;
  totals = stream.Totals();
  return true;
}

bool TApp::CollectFileList(TVXFileSearcher& searcher, report::ShownTotals& totals) {
  const TAppParams& p = AppParams;
  TFileInfoArray files;
  {
    TVXStrList names;
    searcher.Search();
    if (Interrupted()) return false;
    searcher.GetResults(names);
    // The threads that will read the files start while their status is read.
    ReserveWorkersFor(static_cast<std::size_t>(names.Count()), p);
    searcher.Clear();
    if (p.SortBy == sbName && !p.ShowConflicts)
      names.Sort(p.CaseSensitive, p.SortDirection == sdDescending ? 1 : 0);
    // A file found by two masks is listed once. Names are compared the way
    // the file system compares them: on a case-sensitive one "Tool" and
    // "tool" are two files.
    names.RemoveDuplicates(!platform::FileNamesIgnoreCase());
    if (p.ShowConflicts)
      files = BuildConflictList(names, ConflictOptionsOf(p, JobCount(p)));
    else
      FillFileInfoArray(names, files, StorageJobCount(p), &platform::InterruptFlag(),
                        records::ListingStatusNeed(p, ConsoleAvailable(Output())));
  }
  if (Interrupted()) return false;
  if (p.Quiet) {
    // --conflicts with -q: whether there is any conflict at all.
    SetExitCode(files.empty() ? 2 : 0);
    return false;
  }

  const auto sizeWidth =
      static_cast<std::int32_t>(FormatThousands(GetMaxFileSize(files)).size());
  // The conflict list comes sorted and limited by names already.
  if (!p.ShowConflicts && (p.SortBy == sbSize || p.SortBy == sbCreationTime ||
                           p.SortBy == sbLastWriteTime || p.SortBy == sbLastAccessTime))
    SortFileInfoArray(files, p.SortBy, p.SortDirection == sdAscending);
  const std::int64_t firstShown =
      p.ShowConflicts ? 1 : FirstShownPosition(files.size(), p.LimitMode, p.LimitCount);
  if (!files.empty()) totals = WriteFileList(files, firstShown, sizeWidth, p, ErrorColors, *Logger);
  return true;
}
