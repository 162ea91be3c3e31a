#include "support/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace {

// Waits until `count` runs have arrived, so a run only returns once that many
// run at the same time.
struct Meeting {
  std::mutex mutex;
  std::condition_variable arrived;
  unsigned present = 0;
  std::set<std::thread::id> threads;

  void Attend(unsigned count) {
    std::unique_lock lock(mutex);
    ++present;
    threads.insert(std::this_thread::get_id());
    arrived.notify_all();
    arrived.wait(lock, [&] { return present >= count; });
  }
  // A loan's runs that have not started when it comes back never start: the
  // lender waits for all of them first.
  void WaitFor(unsigned count) {
    std::unique_lock lock(mutex);
    arrived.wait(lock, [&] { return present >= count; });
  }
};

TEST(WorkerPool, RunsTheLoopOnThatManyThreadsAtOnceAndKeepsThemForTheNextLoan) {
  TWorkerPool& pool = TWorkerPool::Shared();
  Meeting first;
  {
    TWorkerPool::TLoan loan = pool.Lend(4, [&] { first.Attend(4); });
    ASSERT_TRUE(loan.Granted());
    first.WaitFor(4);
  }  // returned: every run has ended
  EXPECT_EQ(first.present, 4u);
  EXPECT_EQ(first.threads.size(), 4u);
  EXPECT_EQ(first.threads.count(std::this_thread::get_id()), 0u);

  // The threads wait in the pool: the same number of runs needs no new one.
  const unsigned threads = pool.ThreadCount();
  Meeting second;
  TWorkerPool::TLoan loan = pool.Lend(4, [&] { second.Attend(4); });
  second.WaitFor(4);
  loan.Return();
  EXPECT_EQ(second.present, 4u);
  EXPECT_EQ(pool.ThreadCount(), threads);
}

TEST(WorkerPool, RunsNotStartedWhenTheLoanIsReturnedNeverStart) {
  TWorkerPool& pool = TWorkerPool::Shared();
  // More runs than threads can start while the started ones are held up.
  std::atomic<unsigned> started{0};
  std::atomic<bool> release{false};
  TWorkerPool::TLoan loan = pool.Lend(64, [&] {
    ++started;
    while (!release.load()) std::this_thread::sleep_for(std::chrono::microseconds(50));
  });
  ASSERT_TRUE(loan.Granted());
  while (started.load() == 0) std::this_thread::yield();
  // Returned while its runs are held: Return waits for the started ones,
  // and no further run starts meanwhile.
  std::atomic<bool> returned{false};
  std::thread lender([&] {
    loan.Return();
    returned = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(returned.load()) << "Return came back while its runs were still running";
  const unsigned atReturn = started.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(started.load(), atReturn) << "a run started after the loan was returned";
  release = true;
  lender.join();
  // Nothing of the loan runs after it came back.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(started.load(), atReturn);
}

TEST(WorkerPool, ReservedThreadsStartInTheBackgroundAndServeTheNextLoan) {
  TWorkerPool& pool = TWorkerPool::Shared();
  const unsigned wanted = pool.ThreadCount() + 3;
  pool.Reserve(wanted);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (pool.ThreadCount() < wanted && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(pool.ThreadCount(), wanted);
  // They are idle in the pool: a loan of that many starts none.
  Meeting meeting;
  TWorkerPool::TLoan loan = pool.Lend(wanted, [&] { meeting.Attend(wanted); });
  meeting.WaitFor(wanted);
  loan.Return();
  EXPECT_EQ(pool.ThreadCount(), wanted);
}

}  // namespace
