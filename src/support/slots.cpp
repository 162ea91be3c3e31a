/*
 * Threads wait on a condition variable until the number of taken slots, guarded by one mutex, is
 * below the limit.
 */
#include "support/slots.h"

#include <algorithm>

namespace support {

Slots::Slots(unsigned count) : count_(std::max(count, 1u)) {}

void Slots::Acquire() {
  std::unique_lock lock(mutex_);
  freed_.wait(lock, [this] { return taken_ < count_; });
  ++taken_;
}

void Slots::Release() {
  {
    std::lock_guard guard(mutex_);
    --taken_;
  }
  freed_.notify_one();
}

}  // namespace support
