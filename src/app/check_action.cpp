// The --check action: every checksum file read first (one that cannot be
// read is a command-line error), then each one's files verified on the pool
// in its order and, for a baseline, its search run again to tell what
// changed.
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "checksums/baseline_changes.h"
#include "checksums/checksum_list.h"
#include "checksums/verify.h"
#include "pathenv/conflicts.h"
#include "platform/filesystem.h"
#include "platform/interrupt.h"
#include "records/file_work.h"
#include "report/check_output.h"
#include "support/time_logger.h"

namespace {

// The checksum file as messages name it.
std::string SourceName(const std::string& source) {
  return source == "-" ? std::string("standard input") : "\"" + source + "\"";
}

std::vector<std::string> ItemNames(const std::vector<checksums::CheckItem>& items) {
  std::vector<std::string> names;
  names.reserve(items.size());
  for (const checksums::CheckItem& item : items) names.emplace_back(item.Name);
  return names;
}

}  // namespace

bool TApp::ReadChecksumFiles(std::vector<checksums::ChecksumList>& lists) {
  const unsigned threads = JobCount(AppParams);
  for (const std::string& source : AppParams.CheckFiles) {
    checksums::ChecksumText text;
    std::string reason;
    if (!text.Read(source, threads, reason)) {
      DisplayErrorAndExit("Cannot read the checksum file " + SourceName(source) + ": " + reason, 2);
      return false;
    }
    lists.push_back(checksums::ReadChecksumList(std::move(text), threads));
    if (lists.back().ProperLines == 0) {
      DisplayErrorAndExit("No properly formatted checksum lines in " + SourceName(source) + ".", 2);
      return false;
    }
  }
  return true;
}

std::vector<std::string> TApp::FindQueryFiles(const checksums::SearchQuery& query) {
  checksums::ApplyQuery(query, AppParams);
  TVXFileSearcher searcher;
  std::vector<std::string> extensions;
  SetUpSearch(searcher, extensions);
  searcher.Search();
  TVXStrList names;
  searcher.GetResults(names);
  // As the listing: a file found by two masks once, and with --conflicts
  // only the names found more than once.
  names.RemoveDuplicates(!platform::FileNamesIgnoreCase());
  if (!AppParams.ShowConflicts) return names.ToArray();
  pathenv::ConflictOptions options;
  options.CaseSensitive = AppParams.CaseSensitive;
  options.Threads = JobCount(AppParams);
  std::vector<std::string> paths;
  for (const TFileExtInfo& file : BuildConflictList(names, options)) paths.push_back(file.FileName);
  return paths;
}

void TApp::CheckChecksumFiles() {
  StartGlobalTimer();
  platform::InstallInterruptHandler();
  std::vector<checksums::ChecksumList> lists;
  if (!ReadChecksumFiles(lists)) return;
  TCheckWriter writer(AppParams.ListingFormat == lfJson, AppParams.Quiet);
  const unsigned threads = JobCount(AppParams);
  for (std::size_t k = 0; k < lists.size(); ++k) {
    const checksums::ChecksumList& list = lists[k];
    writer.BeginFile(AppParams.CheckFiles[k]);
    checksums::VerifyInOrder(list.Items, threads, &platform::InterruptFlag(),
                             [&](std::size_t i, const checksums::CheckResult& result) {
                               writer.Verdict(list.Items[i], result);
                             });
    if (Interrupted()) return;
    if (list.Query) {
      const std::vector<std::string> now = FindQueryFiles(*list.Query);
      if (Interrupted()) return;
      writer.Changes(checksums::CompareListings(ItemNames(list.Items), now,
                                                list.Query->Executables,
                                                platform::FileNamesIgnoreCase()));
    }
    writer.EndFile(list.ImproperLines);
  }
  if (AppParams.ListingFormat == lfJson) writer.WriteSummary(Logger->ErrorCount());
  SetExitCode(writer.AllVerified() ? 0 : 1);
}
