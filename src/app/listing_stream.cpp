#include "app/listing_stream.h"

#include <algorithm>

#include "console/console.h"
#include "console/output.h"
#include "platform/clock.h"
#include "platform/interrupt.h"
#include "records/file_work.h"

namespace {

// A batch's size and age. A search that ends within the first batch's age
// (a PATH search mostly does) writes one batch, whose totals are known.
// Large enough that the status calls and records of
// a batch keep the threads busy and the search pauses rarely; small enough
// that memory stays flat and a slow search still shows its files soon.
constexpr std::size_t kBatchFiles = 8192;
constexpr std::int64_t kBatchAgeMs = 50;

}  // namespace

app::ListingStream::ListingStream(const TAppParams& params, TConsoleColors errorColors,
                                  TVXSimpleLogger& logger)
    : writer_(params, errorColors, logger, 0),
      threads_(StorageJobCount(params)),
      statusNeed_(records::ListingStatusNeed(params, ConsoleAvailable(Output()))) {
  pending_.reserve(kBatchFiles);
}

bool app::ListingStream::Add(const std::string& fileName) {
  if (stopped_) return false;
  const std::int64_t now = platform::CoarseMonotonicMs();
  if (pending_.empty()) oldestPendingMs_ = now;
  pending_.emplace_back().FileName = fileName;
  FlushOutputIfDue();  // lines written before stay no longer than they may
  if (pending_.size() >= kBatchFiles || now - oldestPendingMs_ >= kBatchAgeMs)
    return WritePending(false);
  return true;
}

bool app::ListingStream::Finish() { return stopped_ ? false : WritePending(true); }

bool app::ListingStream::WritePending(bool last) {
  if (pending_.empty()) return true;
  FillFileStatus(pending_, 0, threads_, &platform::InterruptFlag(), statusNeed_);
  if (last) {
    // Nothing more comes: the progress line can tell the totals (all of
    // them when the search was done within the first batch, as it mostly is).
    std::int64_t bytes = writer_.Totals().TotalSize;
    for (const TFileExtInfo& file : pending_) bytes += std::max<std::int64_t>(file.Size, 0);
    writer_.SetProgressTotals(writer_.Totals().FileCount + static_cast<std::int64_t>(pending_.size()),
                              bytes);
  }
  stopped_ = !WriteFileBatch(writer_, pending_, 0);
  pending_.clear();
  return !stopped_;
}
