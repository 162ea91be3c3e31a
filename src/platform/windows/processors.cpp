#include "platform/processors.h"

#include <windows.h>

#include <bit>
#include <vector>

namespace platform {

unsigned UsableProcessorCount() {
  // A process that spans several processor groups may run on every active
  // processor of each; within its one group, on those of its affinity mask.
  USHORT first[1] = {0};
  USHORT groupCount = 1;
  if (!GetProcessGroupAffinity(GetCurrentProcess(), &groupCount, first) && groupCount > 1) {
    std::vector<USHORT> groups(groupCount);
    if (GetProcessGroupAffinity(GetCurrentProcess(), &groupCount, groups.data())) {
      unsigned count = 0;
      for (USHORT i = 0; i < groupCount; ++i) count += GetActiveProcessorCount(groups[i]);
      if (count > 0) return count;
    }
  }
  DWORD_PTR processMask = 0;
  DWORD_PTR systemMask = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &processMask, &systemMask)) {
    const int count = std::popcount(static_cast<unsigned long long>(processMask));
    if (count > 0) return static_cast<unsigned>(count);
  }
  return 1;
}

}  // namespace platform
