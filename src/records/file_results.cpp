#include "records/file_results.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/filesystem.h"
#include "platform/links.h"
#include "search/file_info.h"
#include "support/parallel_work.h"
#include "support/quick_sort.h"

namespace {

// Names per chunk of the parallel fill: enough that a chunk's files mostly
// share a directory handle, few enough that the threads share the work well.
constexpr std::size_t kStatusChunk = 256;
// ...but never so many that some threads get no chunk: on slow storage
// (a share) every thread's call waits, and 2,000 files in chunks of 256
// would keep only 8 calls in flight.
constexpr std::size_t kLeastStatusChunk = 16;

std::size_t StatusChunk(std::size_t count, unsigned threads) {
  const std::size_t ways = std::max(threads, 1u);
  const std::size_t share = (count + ways - 1) / ways;
  return std::clamp(share, kLeastStatusChunk, kStatusChunk);
}

void FillStatus(TFileExtInfo& entry, TFileInfoReader& reader, TFileInfoRec& info,
                bool withTimes) {
  const std::string& name = entry.FileName;
  if (reader.Read(name, info, withTimes)) {
    entry.Size = info.Size;
    if (withTimes) {  // else they stay 0 on every target, whatever the system gave
      entry.CreationTime = info.CreationTime;
      entry.LastWriteTime = info.LastWriteTime;
      entry.LastAccessTime = info.LastAccessTime;
    }
    entry.Attrs = info.AttrsValid ? info.Attrs : -1;
    entry.ExecuteBit = info.ExecuteBit;
    if (info.AttrsValid && (info.Attrs & platform::kFileAttrReparsePoint) != 0)
      entry.LinkTarget = platform::FinalLinkTarget(name);
  } else {
    // Gone since the search, in a directory this user may list but not
    // search, or never a file: its size is unknown (a missing file would
    // read as 0 bytes, with no error to tell why).
    entry.Size = platform::FileExists(name) ? GetFileSizeByName(name) : -1;
    entry.Attrs = -1;
  }
}

}  // namespace

void FillFileInfoArray(const TVXStrList& Names, TFileInfoArray& Arr, unsigned Threads,
                       const std::atomic<bool>* Stop, records::StatusNeed Need) {
  const std::size_t first = Arr.size();
  const auto count = static_cast<std::size_t>(Names.Count());
  Arr.resize(first + count);
  // The list is walked in order on this thread (each step is one link); the
  // status calls then run in chunks, each chunk's files sharing a reader.
  for (std::size_t i = 0; i < count; ++i)
    Arr[first + i].FileName = Names.GetItems(static_cast<std::int32_t>(i));
  FillFileStatus(Arr, first, Threads, Stop, Need);
}

void FillFileStatus(TFileInfoArray& Arr, std::size_t First, unsigned Threads,
                    const std::atomic<bool>* Stop, records::StatusNeed Need) {
  if (Need == records::StatusNeed::kNone) {
    // Nothing reads the status: each entry stays as an unreadable one reads.
    for (std::size_t i = First; i < Arr.size(); ++i) Arr[i].Size = -1;
    return;
  }
  const bool withTimes = Need == records::StatusNeed::kAll;
  const std::size_t count = First < Arr.size() ? Arr.size() - First : 0;
  ForEachChunk(count, Threads, StatusChunk(count, Threads), [&](std::size_t begin, std::size_t end) {
    TFileInfoReader reader;
    TFileInfoRec info;
    if (Stop != nullptr && Stop->load(std::memory_order_relaxed)) return;
    for (std::size_t i = begin; i < end; ++i) FillStatus(Arr[First + i], reader, info, withTimes);
  });
}

std::int64_t GetMaxFileSize(const TFileInfoArray& Arr) {
  std::int64_t max = 0;
  for (const TFileExtInfo& entry : Arr)
    if (entry.Size > max) max = entry.Size;
  return max;
}

namespace {

constexpr double kOneMillisecond = 1.0 / 86'400'000.0;

std::int32_t CompareTimes(TDateTime l, TDateTime r) {
  if (std::fabs(l - r) < kOneMillisecond) return 0;
  return l < r ? -1 : 1;
}

}  // namespace

std::int32_t CompareFileInfo(const TFileExtInfo& L, const TFileExtInfo& R, TSortBy SortBy,
                             bool Ascending) {
  std::int32_t result = 0;
  switch (SortBy) {
    case sbSize:
      result = L.Size < R.Size ? -1 : (L.Size > R.Size ? 1 : 0);
      break;
    case sbCreationTime:
      result = CompareTimes(L.CreationTime, R.CreationTime);
      break;
    case sbLastWriteTime:
      result = CompareTimes(L.LastWriteTime, R.LastWriteTime);
      break;
    case sbLastAccessTime:
      result = CompareTimes(L.LastAccessTime, R.LastAccessTime);
      break;
    case sbNone:
    case sbName:
    default:
      result = 0;
      break;
  }
  return Ascending ? result : -result;
}

void SwapFileInfo(TFileInfoArray& Arr, std::size_t I, std::size_t J) {
  using std::swap;
  swap(Arr[I], Arr[J]);
}

void SortFileInfoArray(TFileInfoArray& Arr, TSortBy SortBy, bool Ascending) {
  auto at = [&](std::int64_t k) -> TFileExtInfo& { return Arr[static_cast<std::size_t>(k)]; };
  QuickSortPositions(
      static_cast<std::int64_t>(Arr.size()),
      [&](std::int64_t a, std::int64_t b) { return CompareFileInfo(at(a), at(b), SortBy, Ascending); },
      [&](std::int64_t a, std::int64_t b) {
        SwapFileInfo(Arr, static_cast<std::size_t>(a), static_cast<std::size_t>(b));
      });
}

std::int64_t FirstShownPosition(std::size_t Count, TLimitMode LimitMode, std::int32_t LimitCount) {
  if (LimitMode != lmLast) return 1;
  const std::int64_t first = static_cast<std::int64_t>(Count) - LimitCount + 1;
  return first < 1 ? 1 : first;
}
