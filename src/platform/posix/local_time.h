#pragma once
// Seconds since 1970 (UTC) plus milliseconds to a local date-time. Linux-only;
// used by the implementations in this folder.
#include <time.h>

#include "platform/date_time.h"

namespace platform::posix {

// The offset from UTC, in seconds, of local time at `seconds`; false when the
// time cannot be converted. Offsets are remembered per quarter of an hour in
// which they do not change (checked at both ends: no zone changes its offset
// twice within fifteen minutes), so listing many files converts few times.
inline bool LocalOffsetAt(time_t seconds, long& offset) {
  constexpr time_t kBlock = 900;
  struct Entry {
    time_t block = -1;
    long offset = 0;
  };
  // One per thread: the listing converts times on several threads at once.
  thread_local Entry cache[256];
  const time_t block = seconds >= 0 ? seconds / kBlock : (seconds - kBlock + 1) / kBlock;
  Entry& entry = cache[static_cast<std::size_t>(block) % 256];
  if (entry.block == block && block >= 0) {
    offset = entry.offset;
    return true;
  }
  tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return false;
  offset = local.tm_gmtoff;
  const time_t first = block * kBlock, last = first + kBlock - 1;
  tm a{}, b{};
  if (localtime_r(&first, &a) != nullptr && localtime_r(&last, &b) != nullptr &&
      a.tm_gmtoff == offset && b.tm_gmtoff == offset) {
    entry.block = block;
    entry.offset = offset;
  }
  return true;
}

// 0 when the time cannot be converted.
inline TDateTime LocalDateTime(time_t seconds, int milliseconds) {
  long offset = 0;
  if (!LocalOffsetAt(seconds, offset)) return 0.0;
  return UnixTimeToDateTime(static_cast<std::int64_t>(seconds) + offset, milliseconds);
}

}  // namespace platform::posix
