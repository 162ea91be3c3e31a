#include "app/file_results.h"

#include <cmath>
#include <utility>

#include "search/file_info.h"

void FillFileInfoArray(const TVXStrList& Names, TFileInfoArray& Arr) {
  const std::vector<std::string> names = Names.ToArray();
  Arr.reserve(Arr.size() + names.size());
  // The records need no name parts; files of one directory share its handle.
  TFileInfoReader reader;
  for (const std::string& name : names) {
    TFileExtInfo entry;
    entry.FileName = name;
    TFileInfoRec info;
    if (reader.Read(name, info)) {
      entry.Size = info.Size;
      entry.CreationTime = info.CreationTime;
      entry.LastWriteTime = info.LastWriteTime;
      entry.LastAccessTime = info.LastAccessTime;
      entry.Attrs = info.AttrsValid ? info.Attrs : -1;
    } else {
      // Gone since the search, or never a file: what the size lookup can say.
      entry.Size = GetFileSizeByName(name);
      entry.Attrs = -1;
    }
    Arr.push_back(std::move(entry));
  }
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
  if (Arr.size() < 2) return;
  using Index = std::ptrdiff_t;
  auto cmp = [&](Index a, Index b) {
    return CompareFileInfo(Arr[static_cast<std::size_t>(a)], Arr[static_cast<std::size_t>(b)],
                           SortBy, Ascending);
  };
  // The ranges left to sort. They never overlap, so the order in which they
  // are taken does not change the outcome; an explicit stack keeps a bad
  // split from exhausting the call stack on a large array.
  std::vector<std::pair<Index, Index>> ranges;
  ranges.emplace_back(0, static_cast<Index>(Arr.size()) - 1);
  while (!ranges.empty()) {
    auto [L, R] = ranges.back();
    ranges.pop_back();
    Index I = 0;
    do {
      I = L;
      Index J = R;
      Index P = (L + R) / 2;
      do {
        // The bounds only matter for a comparison that is not consistent;
        // the pivot entry stops both scans otherwise.
        while (I < R && cmp(I, P) < 0) ++I;
        while (J > L && cmp(J, P) > 0) --J;
        if (I <= J) {
          if (I != J) SwapFileInfo(Arr, static_cast<std::size_t>(I), static_cast<std::size_t>(J));
          // The pivot index follows the pivot entry.
          if (P == I)
            P = J;
          else if (P == J)
            P = I;
          ++I;
          --J;
        }
      } while (I <= J);
      if (L < J) ranges.emplace_back(L, J);
      L = I;
    } while (I < R);
  }
}

std::int64_t FirstShownPosition(std::size_t Count, TLimitMode LimitMode, std::int32_t LimitCount) {
  if (LimitMode != lmLast) return 1;
  const std::int64_t first = static_cast<std::int64_t>(Count) - LimitCount + 1;
  return first < 1 ? 1 : first;
}
