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
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <memory>
#include <utility>
#include <vector>

#include "support/worker_pool.h"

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

// What the thread that consumes results in order is told while the next one
// is not done (the writer of a listing flushes its output, redraws progress).
struct TWaitHooks {
  // Called once, at once, each time it is about to wait for a result: the
  // moment to write out what it holds, so that nothing it has sits unseen
  // while it waits.
  std::function<void()> Waiting;
  // Called about every IdleMs milliseconds while it waits.
  std::function<void()> Idle;
  unsigned IdleMs = 100;
};

namespace parallel_detail {
// An interrupt cannot wake a condition variable, so a wait that a stop flag
// may end looks at the flag this often.
inline constexpr auto kStopPoll = std::chrono::milliseconds(10);

// One item's place in the window: its result, or what computing it raised.
// The result lives on the heap: a window holds hundreds of slots, and a
// record can be large, so slots held in place would cost a page fault for
// every few of them before the first item is done.
template <typename Result>
struct Slot {
  std::unique_ptr<Result> result;
  std::exception_ptr error;
  bool ready = false;
};

// Sets quit (under mutex), wakes every worker waiting on wake and takes the
// threads back once their loops have returned, however the consuming loop
// ends.
struct Joiner {
  TWorkerPool::TLoan& workers;
  std::mutex& mutex;
  bool& quit;
  std::condition_variable& wake;
  ~Joiner() {
    {
      std::lock_guard guard(mutex);
      quit = true;
    }
    wake.notify_all();
    workers.Return();
  }
};

// The consuming thread's waits for one item after another: the hooks told
// (Waiting once per item, Idle about every IdleMs), and a bounded wait where
// a stop flag must be seen.
class Waiter {
 public:
  Waiter(const TWaitHooks& hooks, bool polled)
      : hooks_(hooks), idleTime_(std::max(hooks.IdleMs, 1u)), polled_(polled) {}
  // A new item is awaited.
  void Begin() { told_ = false; }
  // One wait on ready (lock held on entry and on return) until done(), an
  // idle call or a poll; the caller checks its condition again.
  template <typename Done>
  void Wait(std::unique_lock<std::mutex>& lock, std::condition_variable& ready, Done&& done) {
    using Clock = std::chrono::steady_clock;
    const auto now = Clock::now();
    if (!told_) {
      told_ = true;
      idleAt_ = now + idleTime_;
      if (hooks_.Waiting) {
        Unlocked(lock, hooks_.Waiting);
        return;
      }
    }
    if (hooks_.Idle && now >= idleAt_) {
      idleAt_ = now + idleTime_;
      Unlocked(lock, hooks_.Idle);
      return;
    }
    auto until = hooks_.Idle ? idleAt_ : now + idleTime_;
    if (polled_) until = std::min(until, now + kStopPoll);
    ready.wait_until(lock, until, done);
  }

 private:
  static void Unlocked(std::unique_lock<std::mutex>& lock, const std::function<void()>& call) {
    lock.unlock();
    call();
    lock.lock();
  }
  const TWaitHooks& hooks_;
  const std::chrono::milliseconds idleTime_;
  const bool polled_;
  bool told_ = false;
  std::chrono::steady_clock::time_point idleAt_;
};
}  // namespace parallel_detail

// Computes compute(i) for every i in [0, count) and passes each result to
// consume(i, result) on the calling thread, in order of i, as soon as it and
// every earlier one are done. With threads > 1, that many worker threads
// compute while the calling thread consumes; at most `window` items are in
// flight (being computed, or computed and waiting for their turn). With one
// thread everything runs on the calling thread: compute(0), consume(0),
// compute(1)... An exception raised by compute(i) is rethrown where
// consume(i) would have run, after every earlier item was consumed; one
// raised by consume stops the workers and passes on. While the calling thread
// waits for the next result it tells `wait` (see TWaitHooks); with one thread
// it never waits. When `stop` (may be null) becomes true no further item
// is started or consumed, and RunInOrder returns false once the workers have
// finished what they hold (a waiting caller sees the flag within
// parallel_detail::kStopPoll); it returns true when every item was consumed.
// claim(i) (when given; called under the window's lock, so it must be quick)
// says how many items from i on a worker takes at once: cheap items taken
// several at a time meet at the lock once per claim rather than once each.
template <typename Result, typename Compute, typename Consume>
bool RunInOrder(std::size_t count, unsigned threads, std::size_t window, Compute&& compute,
                Consume&& consume, const std::atomic<bool>* stop = nullptr,
                const TWaitHooks& wait = {},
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
  using Slot = parallel_detail::Slot<Result>;
  std::vector<Slot> slots(window);
  std::mutex mutex;
  std::condition_variable resultReady;  // a worker finished an item
  std::condition_variable roomFreed;    // the consumer took one, or the run ends
  std::size_t nextToStart = 0;          // guarded by mutex, as is everything below
  std::size_t nextToConsume = 0;
  unsigned waitingForRoom = 0;          // workers waiting on roomFreed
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
  // Takes the next claim and computes it, the lock released meanwhile (held
  // on entry and on return); results go to their slots.
  auto runClaim = [&](std::unique_lock<std::mutex>& lock, std::vector<std::unique_ptr<Result>>& results,
                      std::vector<std::exception_ptr>& errors) {
    const std::size_t begin = nextToStart;
    const std::size_t end = begin + nextClaim();
    nextToStart = end;
    lock.unlock();
    results.clear();
    results.resize(end - begin);  // move-only results: no copies
    errors.assign(end - begin, nullptr);
    for (std::size_t index = begin; index < end && !stopped(); ++index) {
      try {
        results[index - begin] = std::make_unique<Result>(compute(index));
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
  };
  auto workerLoop = [&] {
    std::vector<std::unique_ptr<Result>> results;
    std::vector<std::exception_ptr> errors;
    std::unique_lock lock(mutex);
    for (;;) {
      ++waitingForRoom;
      roomFreed.wait(lock, [&] { return quit || nextToStart >= count || roomForNextClaim(); });
      --waitingForRoom;
      if (quit || nextToStart >= count || stopped()) return;
      runClaim(lock, results, errors);
      resultReady.notify_one();
    }
  };

  TWorkerPool::TLoan workers = TWorkerPool::Shared().Lend(threads, workerLoop);
  if (!workers.Granted())
    return RunInOrder<Result>(count, 1, window, compute, consume, stop, wait, claim);
  // Stops the workers and takes them back however the consuming loop ends.
  const parallel_detail::Joiner joiner{workers, mutex, quit, roomFreed};
  parallel_detail::Waiter waiter{wait, stop != nullptr};

  std::vector<std::unique_ptr<Result>> ownResults;
  std::vector<std::exception_ptr> ownErrors;
  for (std::size_t i = 0; i < count; ++i) {
    Slot taken;
    bool wake = false;
    {
      std::unique_lock lock(mutex);
      Slot& slot = slots[i % window];
      waiter.Begin();
      while (!slot.ready) {
        if (stopped()) return false;
        // Cheap items (several to a claim) are computed here too while the
        // next one is not done: one more thread at work, and one that never
        // waits to be woken. A claim of one item may be a long one (a large
        // file's digests), which would hold up the lines before it.
        if (roomForNextClaim() && nextClaim() > 1) {
          runClaim(lock, ownResults, ownErrors);
          continue;
        }
        waiter.Wait(lock, resultReady, [&] { return slot.ready || stopped(); });
      }
      taken = std::move(slot);
      slot = Slot{};
      nextToConsume = i + 1;
      // Waking a thread costs more than the items it is woken for when they
      // are cheap, and far more on a virtual machine: waiting workers are
      // woken together once half the window is free, or at once when the
      // next item is one nobody has taken.
      const std::size_t room = nextToConsume + window - nextToStart;
      wake = waitingForRoom > 0 && roomForNextClaim() &&
             (room >= window / 2 || nextToStart <= nextToConsume);
    }
    if (wake) roomFreed.notify_all();
    if (stopped()) return false;
    if (taken.error) std::rethrow_exception(taken.error);
    if (!taken.result) return false;  // left undone by a stop
    consume(i, *taken.result);
  }
  return true;
}

// RunInOrder for a list that grows while it is consumed (a walk through a
// tree, level by level): starting from items, computes compute(item) on up
// to `threads` worker threads and passes every result to
// consume(item, result, add) on the calling thread in list order; add(item)
// (only from consume) appends an item to the list. Workers take maxClaim
// items at a time, so they meet at the lock once per claim, not once per
// item; fewer only while the calling thread waits for an item nobody has
// taken. At most 4 × maxClaim × threads items are in flight.
// consume returns false to end the run, which then returns false once the
// workers have finished what they hold; true when every item was consumed.
// An exception raised by compute is rethrown in that item's turn; one raised
// by consume stops the workers and passes on. While the calling thread waits
// for the next result it tells `wait` (see TWaitHooks). With threads <= 1, or
// when no thread can be started, everything runs on the calling thread in
// order (and it never waits).
template <typename Item, typename Result, typename Compute, typename Consume>
bool RunGrowingInOrder(std::vector<Item> items, unsigned threads, std::size_t maxClaim,
                       Compute&& compute, Consume&& consume, const TWaitHooks& wait = {}) {
  // Items keep their place when the list grows or its front is dropped: the
  // item consume is given stays valid.
  std::deque<Item> list(std::make_move_iterator(items.begin()),
                        std::make_move_iterator(items.end()));
  std::vector<Item> added;
  auto add = [&added](Item item) { added.push_back(std::move(item)); };
  maxClaim = std::max<std::size_t>(maxClaim, 1);
  if (threads <= 1) {
    while (!list.empty()) {
      Result result = compute(list.front());
      added.clear();
      if (!consume(list.front(), result, add)) return false;
      list.pop_front();
      for (Item& item : added) list.push_back(std::move(item));
    }
    return true;
  }

  const std::size_t window = 4 * maxClaim * threads;
  using Slot = parallel_detail::Slot<Result>;
  std::vector<Slot> slots(window);
  std::mutex mutex;
  std::condition_variable resultReady;  // a worker finished a claim
  std::condition_variable workReady;    // items were added, or room freed, or the run ends
  std::size_t nextToStart = 0;          // guarded by mutex, as is everything below
  std::size_t nextToConsume = 0;
  // Consumed items leave the list: list[k] is item first + k.
  std::size_t first = 0;
  unsigned idleWorkers = 0;
  bool consumerWaiting = false;
  bool quit = false;

  // How many items a worker could take now (under the lock).
  auto claimable = [&] {
    const std::size_t end = std::min(first + list.size(), nextToConsume + window);
    return end > nextToStart ? end - nextToStart : 0;
  };
  // The calling thread waits for an item no worker has taken.
  auto starving = [&] { return consumerWaiting && nextToStart <= nextToConsume; };
  // A worker wakes for a whole claim, or for the item the calling thread
  // waits for: woken for every item as it is added, workers would meet at
  // the lock once per item.
  auto worthClaiming = [&] {
    const std::size_t waiting = claimable();
    return waiting >= maxClaim || (waiting > 0 && starving());
  };
  auto workerLoop = [&] {
    std::vector<Item> claimed;
    std::vector<std::unique_ptr<Result>> results;
    std::vector<std::exception_ptr> errors;
    std::unique_lock lock(mutex);
    for (;;) {
      if (!quit && !worthClaiming()) {
        ++idleWorkers;
        workReady.wait(lock, [&] { return quit || worthClaiming(); });
        --idleWorkers;
      }
      if (quit) return;
      const std::size_t waiting = claimable();
      // A few items the calling thread waits for are shared out among the
      // workers.
      const std::size_t count =
          starving() ? std::clamp<std::size_t>(waiting / threads, 1, maxClaim) : maxClaim;
      const std::size_t begin = nextToStart;
      nextToStart += count;
      claimed.assign(list.begin() + static_cast<std::ptrdiff_t>(begin - first),
                     list.begin() + static_cast<std::ptrdiff_t>(begin - first + count));
      lock.unlock();
      results.clear();
      results.resize(count);
      errors.assign(count, nullptr);
      for (std::size_t k = 0; k < count; ++k) {
        try {
          results[k] = std::make_unique<Result>(compute(claimed[k]));
        } catch (...) {
          errors[k] = std::current_exception();
        }
      }
      lock.lock();
      for (std::size_t k = 0; k < count; ++k) {
        Slot& slot = slots[(begin + k) % window];
        slot.result = std::move(results[k]);
        slot.error = errors[k];
        slot.ready = true;
      }
      if (consumerWaiting) resultReady.notify_one();
    }
  };

  TWorkerPool::TLoan workers = TWorkerPool::Shared().Lend(threads, workerLoop);
  const parallel_detail::Joiner joiner{workers, mutex, quit, workReady};
  if (!workers.Granted())
    return RunGrowingInOrder<Item, Result>(
        std::vector<Item>(std::make_move_iterator(list.begin()), std::make_move_iterator(list.end())),
        1, maxClaim, compute, consume, wait);
  parallel_detail::Waiter waiter{wait, false};

  for (std::size_t i = 0;; ++i) {
    Slot taken;
    unsigned wake = 0;
    {
      std::unique_lock lock(mutex);
      // Only this thread adds items, so the list is complete once its last
      // item is consumed.
      if (i >= first + list.size()) return true;
      Slot& slot = slots[i % window];
      if (!slot.ready) {
        consumerWaiting = true;
        if (nextToStart <= i && idleWorkers > 0) {
          const std::size_t wanted = std::min<std::size_t>(idleWorkers, claimable());
          for (std::size_t w = 0; w < wanted; ++w) workReady.notify_one();
        }
        waiter.Begin();
        while (!slot.ready) waiter.Wait(lock, resultReady, [&] { return slot.ready; });
        consumerWaiting = false;
      }
      taken = std::move(slot);
      slot = Slot{};
      nextToConsume = i + 1;
    }
    if (taken.error) std::rethrow_exception(taken.error);
    added.clear();
    if (!consume(list.front(), *taken.result, add)) return false;
    {
      std::lock_guard guard(mutex);
      list.pop_front();
      ++first;
      for (Item& item : added) list.push_back(std::move(item));
      wake = static_cast<unsigned>(std::min<std::size_t>(idleWorkers, claimable() / maxClaim));
    }
    for (unsigned w = 0; w < wake; ++w) workReady.notify_one();
  }
}
