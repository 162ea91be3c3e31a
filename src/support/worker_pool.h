#pragma once
// Worker threads kept for the whole run and lent to one job after another.
// Starting a thread costs tens of microseconds, more on a virtual machine,
// and a listing asks for threads several times (file status, then digests or
// version blocks): started once, a thread serves every later job at the cost
// of a wake-up. New threads are started off the asking thread where it can
// be: the caller starts at most one, and every new thread starts up to two
// more while the jobs want them, so a dozen threads are running after a few
// start-up times, and the caller is back at its own work after one.
#include <functional>
#include <memory>
#include <mutex>

class TWorkerPool {
 public:
  struct Job;

  // What Lend gives: the job's loop runs on the pool's threads until the
  // loan is returned (or destroyed).
  class TLoan {
   public:
    TLoan() = default;
    explicit TLoan(std::shared_ptr<Job> job) : job_(std::move(job)) {}
    TLoan(TLoan&&) noexcept = default;
    TLoan& operator=(TLoan&& other) noexcept;
    TLoan(const TLoan&) = delete;
    TLoan& operator=(const TLoan&) = delete;
    ~TLoan() { Return(); }

    // False when not a single thread could be had: the caller does the work
    // itself.
    bool Granted() const { return job_ != nullptr; }
    // Runs of the loop not started yet never start; waits until the started
    // ones have returned. The loop must be told to return first (it runs
    // until its job says it is done).
    void Return();

   private:
    std::shared_ptr<Job> job_;
  };

  // The process's pool. Never destroyed: idle threads wait in it until the
  // process ends.
  static TWorkerPool& Shared();

  // Runs loop() on `threads` threads at once, each run on a thread of its
  // own, idle ones first, new ones for the rest. loop must not raise (what it
  // raises is dropped) and must not wait for another loan's loops. Not
  // Granted when no thread is idle and none could be started.
  TLoan Lend(unsigned threads, std::function<void()> loop);

  // For a job that will soon want `threads` threads: the pool grows to
  // that many in the background (the caller starts at most one), so that
  // they wait idle when the job asks. Never shrinks the pool.
  void Reserve(unsigned threads);

  // Waits until every thread started so far has reached the queue. The end
  // of the program calls it: a process that ends while a thread is still
  // being created makes Wine's client report a broken connection.
  void WaitForStartingThreads();

  // The threads started so far (running, idle or on their way).
  unsigned ThreadCount();

 private:
  struct State;
  TWorkerPool();
  // Starts up to `most` threads while queued runs outnumber the threads
  // that will take them (lock held on entry and on return). False when a
  // thread could not be started.
  bool StartThreadsFor(std::unique_lock<std::mutex>& lock, int most);
  void ThreadMain();

  State& state_;
};
