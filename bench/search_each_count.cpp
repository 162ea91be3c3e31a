// Counts what TVXFileSearcher::SearchEach hands on, touching nothing else:
// the search side of a streaming run, for its time and peak memory.
// Usage: search_each_count MASK DIR DEPTH [THREADS]   (THREADS 0: the processors)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/processors.h"
#include "search/file_searcher.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s MASK DIR DEPTH [THREADS]\n", argv[0]);
    return 2;
  }
  TVXFileSearcher searcher;
  searcher.AddInput(argv[2], {argv[1]}, static_cast<std::uint16_t>(std::atoi(argv[3])));
  const int threads = argc > 4 ? std::atoi(argv[4]) : 0;
  searcher.Threads = threads > 0 ? static_cast<unsigned>(threads) : platform::UsableProcessorCount();
  std::size_t count = 0;
  const auto start = std::chrono::steady_clock::now();
  searcher.SearchEach([&count](const std::string&) { return ++count, true; });
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("%zu files, %.3f s, %u threads\n", count, took.count(), searcher.Threads);
  return 0;
}
