#include "support/worker_pool.h"

#include <condition_variable>
#include <algorithm>
#include <deque>
#include <thread>

#include "platform/worker_thread.h"

struct TWorkerPool::Job {
  std::function<void()> Loop;
  unsigned Running = 0;           // guarded by the pool's mutex, as are Taken and Ended
  unsigned Taken = 0;             // runs a thread has taken, finished or not
  std::condition_variable Ended;  // a run of the loop returned
};

struct TWorkerPool::State {
  std::mutex Mutex;
  std::condition_variable WorkQueued;
  std::condition_variable StartDone;  // a thread reached the queue, or failed to start
  // One entry per run of a loop that no thread has taken yet.
  std::deque<std::shared_ptr<Job>> Queue;
  unsigned Threads = 0;   // started, and not failed to start
  unsigned Wanted = 0;    // threads Reserve asked for
  unsigned Idle = 0;      // threads waiting for an entry
  unsigned Starting = 0;  // threads started that have not reached the queue yet
};

namespace {

// New threads each new thread may start: the pool grows as a tree.
constexpr int kStartsPerNewThread = 2;

}  // namespace

TWorkerPool::TWorkerPool() : state_(*new State) {}

TWorkerPool& TWorkerPool::Shared() {
  static TWorkerPool* pool = new TWorkerPool;
  return *pool;
}

bool TWorkerPool::StartThreadsFor(std::unique_lock<std::mutex>& lock, int most) {
  State& s = state_;
  for (int started = 0; started < most; ++started) {
    if (s.Queue.size() <= static_cast<std::size_t>(s.Idle) + s.Starting && s.Threads >= s.Wanted)
      return true;
    ++s.Starting;
    ++s.Threads;
    lock.unlock();
    bool ok = true;
    try {
      std::thread([this] { ThreadMain(); }).detach();
    } catch (...) {
      ok = false;
    }
    lock.lock();
    if (!ok) {
      --s.Starting;
      --s.Threads;
      s.StartDone.notify_all();
      return false;
    }
  }
  return true;
}

void TWorkerPool::ThreadMain() {
  platform::PrepareWorkerThread();
  State& s = state_;
  std::unique_lock lock(s.Mutex);
  // Still counted as starting, so that it does not start a thread for the
  // run it is about to take itself.
  StartThreadsFor(lock, kStartsPerNewThread);
  --s.Starting;
  s.StartDone.notify_all();
  for (;;) {
    ++s.Idle;
    s.WorkQueued.wait(lock, [&] { return !s.Queue.empty(); });
    --s.Idle;
    std::shared_ptr<Job> job = std::move(s.Queue.front());
    s.Queue.pop_front();
    ++job->Running;
    ++job->Taken;
    lock.unlock();
    try {
      job->Loop();
    } catch (...) {
      // A loop keeps its failures for its job; nothing may end the thread.
    }
    lock.lock();
    if (--job->Running == 0) job->Ended.notify_all();
  }
}

void TWorkerPool::WaitForStartingThreads() {
  State& s = state_;
  std::unique_lock lock(s.Mutex);
  s.StartDone.wait(lock, [&] { return s.Starting == 0; });
}

TWorkerPool::TLoan TWorkerPool::Lend(unsigned threads, std::function<void()> loop) {
  if (threads == 0) return TLoan();
  State& s = state_;
  auto job = std::make_shared<Job>();
  job->Loop = std::move(loop);
  std::unique_lock lock(s.Mutex);
  const unsigned idleBefore = s.Idle;
  for (unsigned i = 0; i < threads; ++i) s.Queue.push_back(job);
  for (unsigned i = 0; i < std::min(threads, idleBefore); ++i) s.WorkQueued.notify_one();
  StartThreadsFor(lock, 1);
  // The lock was let go while a thread started, so runs may have been taken
  // already; the loan is refused only when none was and no thread is idle
  // or on its way to take one.
  if (job->Taken == 0 && s.Idle == 0 && s.Starting == 0) {
    std::erase(s.Queue, job);
    return TLoan();
  }
  return TLoan(std::move(job));
}

void TWorkerPool::Reserve(unsigned threads) {
  std::unique_lock lock(state_.Mutex);
  state_.Wanted = std::max(state_.Wanted, threads);
  StartThreadsFor(lock, 1);
}

unsigned TWorkerPool::ThreadCount() {
  std::lock_guard guard(state_.Mutex);
  return state_.Threads;
}

TWorkerPool::TLoan& TWorkerPool::TLoan::operator=(TLoan&& other) noexcept {
  if (this != &other) {
    Return();
    job_ = std::move(other.job_);
  }
  return *this;
}

void TWorkerPool::TLoan::Return() {
  if (!job_) return;
  State& s = Shared().state_;
  std::unique_lock lock(s.Mutex);
  std::erase(s.Queue, job_);
  job_->Ended.wait(lock, [&] { return job_->Running == 0; });
  job_.reset();
}
