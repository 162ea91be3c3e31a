#pragma once
// Result records: one TFileExtInfo per found file with its size, times and
// attributes, built from the found names; ordering by size or time with the
// program's own quicksort (ties come out in the order it produces, which the
// listing shows), and the position where a last-N limit starts showing.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/app_enums.h"
#include "platform/date_time.h"
#include "support/str_list.h"

struct TFileExtInfo {
  std::string FileName;        // full path, as the searcher gave it
  TDateTime CreationTime = 0;  // local; 0: unknown
  TDateTime LastWriteTime = 0;
  TDateTime LastAccessTime = 0;
  std::int32_t Attrs = -1;  // attribute bits; -1: unknown
  std::int64_t Size = 0;    // bytes; negative: unknown
  bool ExecuteBit = false;  // Linux: an execute permission bit is set
  bool Shadowed = false;    // --conflicts: an earlier entry of the same name runs instead
  // A symbolic link's final target (platform::FinalLinkTarget); empty for
  // any other file.
  std::string LinkTarget;
};

using TFileInfoArray = std::vector<TFileExtInfo>;

namespace records {

// How much of each found file's status (size, times, attributes, execute
// bit, link target) a listing reads: none (each entry keeps times 0, Attrs
// -1 and Size -1, as for a file whose status cannot be read, and costs no
// call), all of it but the times (which stay 0), or all of it.
enum class StatusNeed { kNone, kWithoutTimes, kAll };

}  // namespace records

// Appends one entry per name, in list order, with the file's information
// (times 0, Attrs -1 and Size -1 when it cannot be read, or Need leaves it
// out), read on up to Threads threads; the entries are the same for any
// number. When Stop (may be null) becomes true the reading ends between
// chunks of files, the rest left unread (Ctrl-C: the run ends without them).
void FillFileInfoArray(const TVXStrList& Names, TFileInfoArray& Arr, unsigned Threads = 1,
                       const std::atomic<bool>* Stop = nullptr,
                       records::StatusNeed Need = records::StatusNeed::kAll);

// Reads the information of every entry from First on, whose FileName is set
// (the rest as FillFileInfoArray leaves it), on up to Threads threads.
void FillFileStatus(TFileInfoArray& Arr, std::size_t First, unsigned Threads = 1,
                    const std::atomic<bool>* Stop = nullptr,
                    records::StatusNeed Need = records::StatusNeed::kAll);

// The largest Size of all entries, starting from 0.
std::int64_t GetMaxFileSize(const TFileInfoArray& Arr);

// Negative, 0 or positive. sbNone and sbName always compare equal (name order
// is made on the name list); times within a millisecond are equal. The sign
// is inverted when Ascending is false.
std::int32_t CompareFileInfo(const TFileExtInfo& L, const TFileExtInfo& R, TSortBy SortBy,
                             bool Ascending);

// Sorts in place with the program's own quicksort (not stable: entries that
// compare equal end in the order its steps produce).
void SortFileInfoArray(TFileInfoArray& Arr, TSortBy SortBy, bool Ascending);

// Exchanges the entries at I and J.
void SwapFileInfo(TFileInfoArray& Arr, std::size_t I, std::size_t J);

// The first position to show, counted from 1: under a last-N limit
// Count - LimitCount + 1 (1 when LimitCount is at least Count), else 1.
std::int64_t FirstShownPosition(std::size_t Count, TLimitMode LimitMode, std::int32_t LimitCount);
