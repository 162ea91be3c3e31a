/*
 * Decides how many threads per-file work deserves. Work is estimated in bytes: a fixed cost for
 * each file, plus its size when digests are computed. One thread is granted for each started share
 * of kWorkPerThread, up to the job count.
 */
#include "app/file_work.h"

#include "platform/processors.h"
#include "support/worker_pool.h"

namespace {

constexpr std::int64_t kFileCost = 64 * 1024;
constexpr std::int64_t kWorkPerThread = 8 * 1024 * 1024;

// Rounds up: 128 files at kFileCost make exactly 8 MiB and get one thread, 129 get two if jobs
// allows.
unsigned ThreadsFor(std::int64_t work, unsigned jobs) {
  const std::int64_t worth = (work + kWorkPerThread - 1) / kWorkPerThread;
  return worth < static_cast<std::int64_t>(jobs) ? static_cast<unsigned>(worth < 1 ? 1 : worth)
                                                 : jobs;
}

}  // namespace

bool ReadsFileData(const TAppParams& Params) {
  return Params.CalcCrc32 || Params.CalcMd5 || Params.CalcSha1 || Params.CalcSha2 ||
         Params.ShowVersionInfo;
}

unsigned JobCount(const TAppParams& Params) {
  return Params.Jobs > 0 ? static_cast<unsigned>(Params.Jobs) : platform::UsableProcessorCount();
}

std::int64_t FileWorkOf(const TFileExtInfo& File, bool Digests) {
  // An unknown (negative) size adds nothing, so it cannot lower the total.
  return kFileCost + (Digests && File.Size > 0 ? File.Size : 0);
}

unsigned ThreadsWorthStarting(const TFileInfoArray& Files, std::size_t First, bool Digests,
                              unsigned Jobs) {
  std::int64_t work = 0;
  for (std::size_t i = First; i < Files.size(); ++i) work += FileWorkOf(Files[i], Digests);
  return ThreadsFor(work, Jobs);
}

// Only a file count is at hand here, so the estimate leaves sizes out.
void ReserveWorkersFor(std::size_t FileCount, const TAppParams& Params) {
  const unsigned jobs = JobCount(Params);
  if (!ReadsFileData(Params) || jobs <= 1) return;
  const unsigned threads = ThreadsFor(static_cast<std::int64_t>(FileCount) * kFileCost, jobs);
  if (threads > 1) TWorkerPool::Shared().Reserve(threads);
}
