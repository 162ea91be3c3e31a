/*
 * Works out how much of each file's status a listing needs and how many threads its per-file work
 * deserves. Work is counted in bytes, a fixed cost per file plus the data to digest, then divided
 * into shares of one thread each and capped by the job count. The reservation made before the
 * listing uses the same sum with the fixed cost alone.
 */
#include "records/file_work.h"

#include <algorithm>

#include "platform/processors.h"
#include "support/worker_pool.h"

namespace {

// Both are in bytes: 128 files at the fixed cost fill one thread's share.
constexpr std::int64_t kFileCost = 64 * 1024;
constexpr std::int64_t kWorkPerThread = 8 * 1024 * 1024;

// One thread per kWorkPerThread of work, at least one, at most jobs.
unsigned ThreadsForWork(std::int64_t work, unsigned jobs) {
  // Rounds up, so exactly 8 MiB gives 1 and one byte more gives 2. No work gives 0, which the
  // clamp raises to 1.
  const std::int64_t worth = (work + kWorkPerThread - 1) / kWorkPerThread;
  // std::clamp requires a low bound no greater than the high one, hence at least 1 even for zero
  // jobs.
  return static_cast<unsigned>(std::clamp<std::int64_t>(worth, 1, std::max(jobs, 1u)));
}

}  // namespace

bool ReadsFileData(const TAppParams& Params) {
  return Params.CalcCrc32 || Params.CalcMd5 || Params.CalcSha1 || Params.CalcSha2 ||
         Params.ShowVersionInfo;
}

records::StatusNeed records::ListingStatusNeed(const TAppParams& params, bool colorsShown) {
  // Columns, link targets and type colours belong to the text lines only:
  // -0 writes names, --sums digests.
  const bool text = params.ListingFormat == lfText;
  const bool timeSort = params.SortBy == sbCreationTime || params.SortBy == sbLastWriteTime ||
                        params.SortBy == sbLastAccessTime;
  const bool timeColumn = params.ShowFileCreationTime || params.ShowFileLastWriteTime ||
                          params.ShowFileLastAccessTime;
  // A time sort counts in every format because it decides the order, while a time column counts
  // only in text. This test must come before the narrower one below, which would otherwise answer
  // first and leave the times unread.
  if (params.ShowConflicts || params.ListingFormat == lfJson || timeSort || (text && timeColumn))
    return StatusNeed::kAll;
  const bool otherColumn = params.ShowFileSizeBytes || params.ShowFileSize ||
                           params.ShowFileAttrs || params.ShowLinkTargets;
  const bool exeColour = colorsShown && params.HighlightExe;
  if (ReadsFileData(params) || params.ShowSummary || params.SortBy == sbSize ||
      (text && (otherColumn || exeColour)))
    return StatusNeed::kWithoutTimes;
  return StatusNeed::kNone;
}

unsigned JobCount(const TAppParams& Params) {
  if (Params.Jobs > 0) return static_cast<unsigned>(Params.Jobs);
  // Asked by every step of a run: the system is asked once.
  static const unsigned processors = platform::UsableProcessorCount();
  return processors;
}

unsigned StorageJobCount(const TAppParams& Params) {
  if (Params.Jobs > 0) return static_cast<unsigned>(Params.Jobs);
  // Jobs is not positive here, so JobCount gives the processor count: 8 processors make 32
  // requests.
  return JobCount(Params) * kStorageRequestsPerCore;
}

std::int64_t FileWorkOf(const TFileExtInfo& File, bool Digests) {
  // An unknown size is negative and adds nothing, so it cannot reduce the total.
  return kFileCost + (Digests && File.Size > 0 ? File.Size : 0);
}

unsigned ThreadsWorthStarting(const TFileInfoArray& Files, std::size_t First, bool Digests,
                              unsigned Jobs) {
  std::int64_t work = 0;
  for (std::size_t i = First; i < Files.size(); ++i) work += FileWorkOf(Files[i], Digests);
  return ThreadsForWork(work, Jobs);
}

void ReserveWorkersFor(std::size_t FileCount, const TAppParams& Params) {
  if (!ReadsFileData(Params)) return;
  const unsigned threads =
      ThreadsForWork(static_cast<std::int64_t>(FileCount) * kFileCost, StorageJobCount(Params));
  // With enough jobs allowed, 128 files still come to one thread and reserve nothing, while 129
  // reserve two.
  if (threads > 1) TWorkerPool::Shared().Reserve(threads);
}
