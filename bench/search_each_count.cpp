// Counts what TVXFileSearcher::SearchEach hands on, touching nothing else:
// the search side of a streaming run, for its time and peak memory. With
// STOP_MS the stop flag (Ctrl-C's) is set after that many milliseconds, and
// the time the search took to end after it is printed.
// Usage: search_each_count MASK DIR DEPTH [THREADS [STOP_MS]]   (THREADS 0: the processors)
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/processors.h"
#include "search/file_searcher.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s MASK DIR DEPTH [THREADS [STOP_MS]]\n", argv[0]);
    return 2;
  }
  using Clock = std::chrono::steady_clock;
  TVXFileSearcher searcher;
  searcher.AddInput(argv[2], {argv[1]}, static_cast<std::uint16_t>(std::atoi(argv[3])));
  const int threads = argc > 4 ? std::atoi(argv[4]) : 0;
  searcher.Threads = threads > 0 ? static_cast<unsigned>(threads) : platform::UsableProcessorCount();
  std::atomic<bool> stop{false};
  searcher.Stop = &stop;
  Clock::time_point stoppedAt{};
  std::thread stopper;
  if (argc > 5) {
    const auto after = std::chrono::milliseconds(std::atoi(argv[5]));
    stopper = std::thread([&stop, &stoppedAt, after] {
      std::this_thread::sleep_for(after);
      stoppedAt = Clock::now();
      stop = true;
    });
  }
  std::size_t count = 0;
  const auto start = Clock::now();
  const bool whole = searcher.SearchEach([&count](const std::string&) { return ++count, true; });
  const auto end = Clock::now();
  if (stopper.joinable()) stopper.join();
  std::printf("%zu files, %.3f s, %u threads", count,
              std::chrono::duration<double>(end - start).count(), searcher.Threads);
  if (!whole && stoppedAt != Clock::time_point{})
    std::printf(", ended %.1f ms after the stop",
                std::chrono::duration<double, std::milli>(end - stoppedAt).count());
  std::printf("\n");
  return 0;
}
