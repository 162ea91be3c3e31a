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
#include <memory>
#include <mutex>
#include <type_traits>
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

// Whether the run was asked to stop; a run without a flag never is.
inline bool Stopped(const std::atomic<bool>* stop) {
  return stop != nullptr && stop->load(std::memory_order_relaxed);
}

// One item's place in the window: its result, or what computing it raised.
// The result lives on the heap: a window holds hundreds of slots, and a
// record can be large, so slots held in place would cost a page fault for
// every few of them before the first item is done.
template <typename Value>
struct Slot {
  std::unique_ptr<Value> Result;
  std::exception_ptr Error;
  bool Ready = false;
};

// What a thread computes for one claim, outside the lock; kept from claim to
// claim so that its buffers are allocated once.
template <typename Value>
class ClaimResults {
 public:
  // Computes compute(k) for k in [0, size) while keepGoing() holds; what an
  // item raises is kept in its place.
  template <typename Work, typename KeepGoing>
  void Compute(std::size_t size, Work&& compute, KeepGoing&& keepGoing) {
    results_.clear();
    results_.resize(size);  // move-only results: no copies
    errors_.assign(size, nullptr);
    for (std::size_t k = 0; k < size && keepGoing(); ++k) {
      try {
        results_[k] = std::make_unique<Value>(compute(k));
      } catch (...) {
        errors_[k] = std::current_exception();
      }
    }
  }
  // Hands result k to the slot of item begin + k (under the window's lock).
  void Store(std::vector<Slot<Value>>& slots, std::size_t begin) {
    for (std::size_t k = 0; k < results_.size(); ++k) {
      Slot<Value>& slot = slots[(begin + k) % slots.size()];
      slot.Result = std::move(results_[k]);
      slot.Error = errors_[k];
      slot.Ready = true;
    }
  }

 private:
  std::vector<std::unique_ptr<Value>> results_;
  std::vector<std::exception_ptr> errors_;
};

// Sets quit (under mutex), wakes every worker waiting on wake and takes the
// threads back once their loops have returned, however the consuming loop
// ends.
class Joiner {
 public:
  Joiner(TWorkerPool::TLoan& workers, std::mutex& mutex, bool& quit, std::condition_variable& wake)
      : workers_(workers), mutex_(mutex), quit_(quit), wake_(wake) {}
  Joiner(const Joiner&) = delete;
  Joiner& operator=(const Joiner&) = delete;
  ~Joiner() {
    {
      std::lock_guard guard(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    workers_.Return();
  }

 private:
  TWorkerPool::TLoan& workers_;
  std::mutex& mutex_;
  bool& quit_;
  std::condition_variable& wake_;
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

// RunInOrder on one thread: compute(0), consume(0), compute(1)...
template <typename Result, typename Compute, typename Consume>
bool RunInOrderAlone(std::size_t count, Compute& compute, Consume& consume,
                     const std::atomic<bool>* stop) {
  for (std::size_t i = 0; i < count; ++i) {
    if (Stopped(stop)) return false;
    Result result = compute(i);
    if (Stopped(stop)) return false;
    consume(i, result);
  }
  return !Stopped(stop);
}

// RunInOrder's window, shared by the workers (WorkerLoop) and the calling
// thread (ConsumeAll).
template <typename Result, typename Compute>
class OrderedRun {
 public:
  OrderedRun(std::size_t count, unsigned threads, std::size_t window, Compute& compute,
             const std::atomic<bool>* stop, const std::function<std::size_t(std::size_t)>& claim)
      : count_(count),
        window_(std::max<std::size_t>(window, threads)),
        compute_(compute),
        stop_(stop),
        claim_(claim),
        slots_(window_) {}

  // A worker's part: a claim at a time while the window has room for it.
  void WorkerLoop() {
    ClaimResults<Result> results;
    std::unique_lock lock(mutex_);
    for (;;) {
      ++waitingForRoom_;
      roomFreed_.wait(lock, [&] { return quit_ || nextToStart_ >= count_ || RoomForNextClaim(); });
      --waitingForRoom_;
      if (quit_ || nextToStart_ >= count_ || Stopped(stop_)) return;
      RunClaim(lock, results);
      resultReady_.notify_one();
    }
  }

  // The calling thread's part: consumes every item in turn; stops the
  // workers and takes them back however it ends.
  template <typename Consume>
  bool ConsumeAll(TWorkerPool::TLoan& workers, Consume& consume, const TWaitHooks& wait) {
    const Joiner joiner(workers, mutex_, quit_, roomFreed_);
    Waiter waiter(wait, stop_ != nullptr);
    ClaimResults<Result> ownResults;
    for (std::size_t i = 0; i < count_; ++i) {
      Slot<Result> taken;
      if (!Take(i, waiter, ownResults, taken)) return false;
      if (Stopped(stop_)) return false;
      if (taken.Error) std::rethrow_exception(taken.Error);
      if (!taken.Result) return false;  // left undone by a stop
      consume(i, *taken.Result);
    }
    return true;
  }

 private:
  // The items the next claim takes (under the lock): what claim asks for,
  // within the list and never more than the window holds.
  std::size_t NextClaim() const {
    const std::size_t wanted = claim_ ? std::max<std::size_t>(claim_(nextToStart_), 1) : 1;
    return std::min({wanted, count_ - nextToStart_, window_});
  }
  // Whether the window has room for the whole next claim, so that a worker
  // woken for it does not wake for a part.
  bool RoomForNextClaim() const {
    return nextToStart_ < count_ && nextToStart_ + NextClaim() <= nextToConsume_ + window_;
  }
  // Takes the next claim and computes it, the lock released meanwhile (held
  // on entry and on return); results go to their slots.
  void RunClaim(std::unique_lock<std::mutex>& lock, ClaimResults<Result>& results) {
    const std::size_t begin = nextToStart_;
    const std::size_t size = NextClaim();
    nextToStart_ = begin + size;
    lock.unlock();
    results.Compute(
        size, [&](std::size_t k) -> decltype(auto) { return compute_(begin + k); },
        [this] { return !Stopped(stop_); });
    lock.lock();
    results.Store(slots_, begin);
  }
  // Waits for item i and moves it out of the window into taken, then wakes
  // the workers the room it frees is worth. False when a stop came first.
  bool Take(std::size_t i, Waiter& waiter, ClaimResults<Result>& ownResults, Slot<Result>& taken) {
    bool wake = false;
    {
      std::unique_lock lock(mutex_);
      Slot<Result>& slot = slots_[i % window_];
      waiter.Begin();
      while (!slot.Ready) {
        if (Stopped(stop_)) return false;
        // Cheap items (several to a claim) are computed here too while the
        // next one is not done: one more thread at work, and one that never
        // waits to be woken. A claim of one item may be a long one (a large
        // file's digests), which would hold up the lines before it.
        if (RoomForNextClaim() && NextClaim() > 1) {
          RunClaim(lock, ownResults);
          continue;
        }
        waiter.Wait(lock, resultReady_, [&] { return slot.Ready || Stopped(stop_); });
      }
      taken = std::move(slot);
      slot = Slot<Result>{};
      nextToConsume_ = i + 1;
      // Waking a thread costs more than the items it is woken for when they
      // are cheap, and far more on a virtual machine: waiting workers are
      // woken together once half the window is free, or at once when the
      // next item is one nobody has taken.
      const std::size_t room = nextToConsume_ + window_ - nextToStart_;
      wake = waitingForRoom_ > 0 && RoomForNextClaim() &&
             (room >= window_ / 2 || nextToStart_ <= nextToConsume_);
    }
    if (wake) roomFreed_.notify_all();
    return true;
  }

  const std::size_t count_;
  const std::size_t window_;
  Compute& compute_;
  const std::atomic<bool>* const stop_;
  const std::function<std::size_t(std::size_t)>& claim_;
  std::vector<Slot<Result>> slots_;
  std::mutex mutex_;
  std::condition_variable resultReady_;  // a worker finished an item
  std::condition_variable roomFreed_;    // the consumer took one, or the run ends
  std::size_t nextToStart_ = 0;          // guarded by mutex_, as is everything below
  std::size_t nextToConsume_ = 0;
  unsigned waitingForRoom_ = 0;          // workers waiting on roomFreed_
  bool quit_ = false;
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
  threads = ThreadsFor(count, threads);
  if (threads <= 1) return parallel_detail::RunInOrderAlone<Result>(count, compute, consume, stop);
  using Run = parallel_detail::OrderedRun<Result, std::remove_reference_t<Compute>>;
  Run run(count, threads, window, compute, stop, claim);
  TWorkerPool::TLoan workers = TWorkerPool::Shared().Lend(threads, [&run] { run.WorkerLoop(); });
  if (!workers.Granted())
    return RunInOrder<Result>(count, 1, window, compute, consume, stop, wait, claim);
  return run.ConsumeAll(workers, consume, wait);
}
