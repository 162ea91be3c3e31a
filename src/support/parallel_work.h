#pragma once
// Per-item work spread over threads. ForEachChunk covers a range in chunks
// whose results land in place; RunInOrder computes items out of order and
// hands them over in order, through a bounded window, so a listing streams
// with flat memory and comes out exactly as the one-thread run writes it.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

// Calls work(begin, end) for consecutive ranges of at most chunk items that
// together cover [0, count), on up to `threads` threads, the calling one
// among them. With one thread, or a single chunk, every range runs on the
// calling thread in order. The first exception a range raises is rethrown
// once every thread has stopped; ranges not started by then are skipped.
void ForEachChunk(std::size_t count, unsigned threads, std::size_t chunk,
                  const std::function<void(std::size_t begin, std::size_t end)>& work);

// The threads a run of count items is worth: threads, but never more than
// there are items.
unsigned ThreadsFor(std::size_t count, unsigned threads);

// Computes compute(i) for every i in [0, count) and passes each result to
// consume(i, result) on the calling thread, in order of i, as soon as it and
// every earlier one are done. With threads > 1, that many worker threads
// compute while the calling thread consumes; at most `window` items are in
// flight (being computed, or computed and waiting for their turn). With one
// thread everything runs on the calling thread: compute(0), consume(0),
// compute(1)... An exception raised by compute(i) is rethrown where
// consume(i) would have run, after every earlier item was consumed; one
// raised by consume stops the workers and passes on. While the calling thread
// waits for the next result it calls idle() (when given) about every
// idleMs milliseconds. When `stop` (may be null) becomes true no further item
// is started or consumed, and RunInOrder returns false once the workers have
// finished what they hold; it returns true when every item was consumed.
// claim(i) (when given; called under the window's lock, so it must be quick)
// says how many items from i on a worker takes at once: cheap items taken
// several at a time meet at the lock once per claim rather than once each.
template <typename Result, typename Compute, typename Consume>
bool RunInOrder(std::size_t count, unsigned threads, std::size_t window, Compute&& compute,
                Consume&& consume, const std::atomic<bool>* stop = nullptr,
                const std::function<void()>& idle = nullptr, unsigned idleMs = 100,
                const std::function<std::size_t(std::size_t)>& claim = nullptr) {
  auto stopped = [stop] { return stop != nullptr && stop->load(std::memory_order_relaxed); };
  threads = ThreadsFor(count, threads);
  if (threads <= 1) {
    for (std::size_t i = 0; i < count; ++i) {
      if (stopped()) return false;
      Result result = compute(i);
      if (stopped()) return false;
      consume(i, result);
    }
    return !stopped();
  }

  window = std::max<std::size_t>(window, threads);
  struct Slot {
    std::optional<Result> result;
    std::exception_ptr error;
    bool ready = false;
  };
  std::vector<Slot> slots(window);
  std::mutex mutex;
  std::condition_variable resultReady;  // a worker finished an item
  std::condition_variable roomFreed;    // the consumer took one, or the run ends
  std::size_t nextToStart = 0;          // guarded by mutex, as is everything below
  std::size_t nextToConsume = 0;
  bool quit = false;

  // The items the next claim takes (under the lock): what claim asks for,
  // within the list and never more than the window holds.
  auto nextClaim = [&] {
    const std::size_t wanted = claim ? std::max<std::size_t>(claim(nextToStart), 1) : 1;
    return std::min({wanted, count - nextToStart, window});
  };
  // Whether the window has room for the whole next claim, so that a worker
  // woken for it does not wake for a part.
  auto roomForNextClaim = [&] {
    return nextToStart < count && nextToStart + nextClaim() <= nextToConsume + window;
  };
  auto workerLoop = [&] {
    std::vector<std::optional<Result>> results;
    std::vector<std::exception_ptr> errors;
    std::unique_lock lock(mutex);
    for (;;) {
      roomFreed.wait(lock, [&] { return quit || nextToStart >= count || roomForNextClaim(); });
      if (quit || nextToStart >= count || stopped()) return;
      const std::size_t begin = nextToStart;
      const std::size_t end = begin + nextClaim();
      nextToStart = end;
      lock.unlock();
      results.clear();
      results.resize(end - begin);  // move-only results: no copies
      errors.assign(end - begin, nullptr);
      for (std::size_t index = begin; index < end && !stopped(); ++index) {
        try {
          results[index - begin].emplace(compute(index));
        } catch (...) {
          errors[index - begin] = std::current_exception();
        }
      }
      lock.lock();
      for (std::size_t index = begin; index < end; ++index) {
        Slot& slot = slots[index % window];
        slot.result = std::move(results[index - begin]);
        slot.error = errors[index - begin];
        slot.ready = true;
      }
      resultReady.notify_one();
    }
  };

  std::vector<std::thread> workers;
  workers.reserve(threads);
  // Stops and joins the workers however the consuming loop ends.
  struct Joiner {
    std::vector<std::thread>& workers;
    std::mutex& mutex;
    bool& quit;
    std::condition_variable& roomFreed;
    ~Joiner() {
      {
        std::lock_guard guard(mutex);
        quit = true;
      }
      roomFreed.notify_all();
      for (std::thread& t : workers) t.join();
    }
  } joiner{workers, mutex, quit, roomFreed};
  for (unsigned t = 0; t < threads; ++t) workers.emplace_back(workerLoop);

  const auto idleWait = std::chrono::milliseconds(idleMs);
  for (std::size_t i = 0; i < count; ++i) {
    Slot taken;
    bool wake = false;
    {
      std::unique_lock lock(mutex);
      Slot& slot = slots[i % window];
      while (!slot.ready) {
        if (stopped()) return false;
        if (idle) {
          if (!resultReady.wait_for(lock, idleWait, [&] { return slot.ready || stopped(); })) {
            lock.unlock();
            idle();
            lock.lock();
          }
        } else {
          resultReady.wait_for(lock, idleWait, [&] { return slot.ready || stopped(); });
        }
      }
      taken = std::move(slot);
      slot = Slot{};
      nextToConsume = i + 1;
      wake = roomForNextClaim();
    }
    if (wake) roomFreed.notify_one();
    if (stopped()) return false;
    if (taken.error) std::rethrow_exception(taken.error);
    if (!taken.result) return false;  // left undone by a stop
    consume(i, *taken.result);
  }
  return true;
}
