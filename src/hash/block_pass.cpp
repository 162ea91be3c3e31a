#include "hash/block_pass.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "hash/block_reader.h"

namespace {

bool Stopped(const TBlockPassControl& control) {
  return control.Stop != nullptr && control.Stop->load(std::memory_order_relaxed);
}

bool ReadOnOneThread(TM_Stream& stream, std::size_t blockSize, const TBlockConsumer& onReader,
                     const TBlockPassControl& control) {
  stream.SetPosition(0);
  std::vector<std::uint8_t> buffer(blockSize);
  while (!Stopped(control)) {
    const std::size_t got = ReadNextBlock(stream, buffer.data(), blockSize);
    if (got == 0) return true;
    if (onReader) onReader(buffer.data(), got);
    if (control.OnBlock) control.OnBlock(got);
  }
  return false;
}

// The ring the reader fills and every helper drains: a buffer is refilled
// once each helper has finished with the block it held.
class TBlockRing {
 public:
  explicit TBlockRing(std::size_t helpers) : helpers_(helpers) {
    for (Slot& slot : slots_) slot.data.resize(kSideBySideBlockSize);
  }

  // Reader: the buffer for block number `block`, once no helper needs it.
  // Null when the pass is being abandoned.
  std::uint8_t* BufferFor(std::size_t block) {
    std::unique_lock lock(mutex_);
    Slot& slot = slots_[block % kSideBySideBlocks];
    drained_.wait(lock, [&] { return slot.pending == 0 || failed_; });
    return failed_ ? nullptr : slot.data.data();
  }
  void Publish(std::size_t block, std::size_t size) {
    {
      std::lock_guard guard(mutex_);
      Slot& slot = slots_[block % kSideBySideBlocks];
      slot.size = size;
      slot.pending = helpers_;
      published_ = block + 1;
    }
    filled_.notify_all();
  }
  // Reader: no block follows (the data ended, or the pass was stopped).
  void Finish() {
    {
      std::lock_guard guard(mutex_);
      finished_ = true;
    }
    filled_.notify_all();
  }
  // Anyone: the pass is abandoned; waiting threads return.
  void Fail() {
    {
      std::lock_guard guard(mutex_);
      failed_ = true;
    }
    filled_.notify_all();
    drained_.notify_all();
  }

  // Helper: feeds every block to consume until the last one.
  void Drain(const TBlockConsumer& consume) {
    for (std::size_t block = 0;; ++block) {
      const Slot* slot = nullptr;
      {
        std::unique_lock lock(mutex_);
        filled_.wait(lock, [&] { return published_ > block || finished_ || failed_; });
        if (failed_ || published_ <= block) return;
        slot = &slots_[block % kSideBySideBlocks];
      }
      consume(slot->data.data(), slot->size);
      bool last = false;
      {
        std::lock_guard guard(mutex_);
        Slot& held = slots_[block % kSideBySideBlocks];
        last = --held.pending == 0;
      }
      if (last) drained_.notify_one();
    }
  }

 private:
  struct Slot {
    std::vector<std::uint8_t> data;
    std::size_t size = 0;
    std::size_t pending = 0;  // helpers still to consume the block held
  };
  const std::size_t helpers_;
  Slot slots_[kSideBySideBlocks];
  std::mutex mutex_;
  std::condition_variable filled_, drained_;
  std::size_t published_ = 0;  // blocks handed out so far
  bool finished_ = false;
  bool failed_ = false;
};

bool ReadSideBySide(TM_Stream& stream, const TBlockConsumer& onReader,
                    std::span<const TBlockConsumer> sideBySide, const TBlockPassControl& control) {
  stream.SetPosition(0);
  TBlockRing ring(sideBySide.size());
  std::vector<std::exception_ptr> errors(sideBySide.size());
  // However the reading ends, the helpers are released and joined before
  // anything they use goes out of scope.
  struct Helpers {
    TBlockRing& ring;
    std::vector<std::thread> threads;
    void Release(bool completed) {
      if (completed)
        ring.Finish();
      else
        ring.Fail();
      for (std::thread& t : threads) t.join();
      threads.clear();
    }
    ~Helpers() { Release(false); }
  } helpers{ring, {}};
  helpers.threads.reserve(sideBySide.size());
  for (std::size_t i = 0; i < sideBySide.size(); ++i) {
    helpers.threads.emplace_back([&ring, &errors, &sideBySide, i] {
      try {
        ring.Drain(sideBySide[i]);
      } catch (...) {
        errors[i] = std::current_exception();
        ring.Fail();
      }
    });
  }

  bool stopped = false;
  for (std::size_t block = 0;; ++block) {
    if (Stopped(control)) {
      stopped = true;
      break;
    }
    std::uint8_t* buffer = ring.BufferFor(block);
    if (buffer == nullptr) break;  // a helper failed; its error is raised below
    const std::size_t got = ReadNextBlock(stream, buffer, kSideBySideBlockSize);
    if (got == 0) break;
    ring.Publish(block, got);
    if (onReader) onReader(buffer, got);
    if (control.OnBlock) control.OnBlock(got);
  }
  helpers.Release(!stopped);
  for (const std::exception_ptr& error : errors)
    if (error) std::rethrow_exception(error);
  return !stopped && !Stopped(control);
}

}  // namespace

bool ReadBlocksOnce(TM_Stream& stream, std::size_t blockSize, const TBlockConsumer& onReader,
                    std::span<const TBlockConsumer> sideBySide, const TBlockPassControl& control) {
  if (sideBySide.empty()) return ReadOnOneThread(stream, blockSize, onReader, control);
  return ReadSideBySide(stream, onReader, sideBySide, control);
}
