/*
 * Cuts a range into numbered chunks that the calling thread and its helpers claim from one atomic
 * counter, so a slow chunk holds up only the thread that has it. The first exception is kept under
 * a mutex, and a flag ends further claims. When one thread is enough, a plain loop runs instead
 * and exceptions pass straight through.
 */
#include "support/parallel_work.h"

unsigned ThreadsFor(std::size_t count, unsigned threads) {
  if (threads < 1) return 1;
  return count < threads ? static_cast<unsigned>(std::max<std::size_t>(count, 1)) : threads;
}

void ForEachChunk(std::size_t count, unsigned threads, std::size_t chunk,
                  const std::function<void(std::size_t begin, std::size_t end)>& work) {
  if (chunk < 1) chunk = 1;
  // Rounded up: 7 items in chunks of 3 make 3 chunks, the last holding one item.
  const std::size_t chunks = (count + chunk - 1) / chunk;
  threads = ThreadsFor(chunks, threads);
  if (threads <= 1) {
    for (std::size_t begin = 0; begin < count; begin += chunk)
      work(begin, std::min(count, begin + chunk));
    return;
  }

  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr error;
  std::mutex errorMutex;
  auto loop = [&] {
    for (;;) {
      if (failed.load(std::memory_order_relaxed)) return;
      const std::size_t index = next.fetch_add(1, std::memory_order_relaxed);
      if (index >= chunks) return;
      const std::size_t begin = index * chunk;
      try {
        work(begin, std::min(count, begin + chunk));
      } catch (...) {
        std::lock_guard guard(errorMutex);
        if (!error) error = std::current_exception();
        failed.store(true, std::memory_order_relaxed);
        return;
      }
    }
  };

  // Without threads to be had, this one does the work alone. Helpers that
  // have not started by the time it is done never start.
  TWorkerPool::TLoan helpers = TWorkerPool::Shared().Lend(threads - 1, loop);
  loop();
  // Comes before error is read without the lock, and before the locals that loop refers to go
  // away.
  helpers.Return();
  if (error) std::rethrow_exception(error);
}
