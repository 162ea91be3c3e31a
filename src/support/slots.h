#pragma once
// A counting semaphore for work that must not outnumber the cores while the
// threads that do it outnumber them: a thread holds a slot only for the part
// that computes (hashing a block it has read), not while it waits on storage.
#include <condition_variable>
#include <mutex>

namespace support {

class Slots {
 public:
  // At most count holders at once (at least one).
  explicit Slots(unsigned count);
  Slots(const Slots&) = delete;
  Slots& operator=(const Slots&) = delete;

  // Waits until a slot is free and takes it.
  void Acquire();
  // Gives back a slot taken by Acquire.
  void Release();

  unsigned Count() const { return count_; }

  // A slot for the life of the object; none at all when slots is null (no
  // limit).
  class Held {
   public:
    explicit Held(Slots* slots) : slots_(slots) {
      if (slots_ != nullptr) slots_->Acquire();
    }
    ~Held() {
      if (slots_ != nullptr) slots_->Release();
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

   private:
    Slots* slots_;
  };

 private:
  const unsigned count_;
  std::mutex mutex_;
  std::condition_variable freed_;
  unsigned taken_ = 0;  // guarded by mutex_
};

}  // namespace support
