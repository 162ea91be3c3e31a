#include "platform/processors.h"

#include <sched.h>

#include <vector>

namespace platform {

unsigned UsableProcessorCount() {
  // The fixed-size set covers 1024 processors; beyond that the mask is asked
  // for again in a set large enough for the machine.
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    return count > 0 ? static_cast<unsigned>(count) : 1u;
  }
  for (int processors = 2048; processors <= (1 << 16); processors *= 2) {
    const std::size_t size = CPU_ALLOC_SIZE(processors);
    std::vector<unsigned char> storage(size);
    auto* big = reinterpret_cast<cpu_set_t*>(storage.data());
    if (::sched_getaffinity(0, size, big) == 0) {
      const int count = CPU_COUNT_S(size, big);
      return count > 0 ? static_cast<unsigned>(count) : 1u;
    }
  }
  return 1;
}

}  // namespace platform
