// TVXStrList on 100,000 PATH-style file paths: duplicate removal on both of
// its paths (general scan and the one-pass scan of a sorted list) and sorting.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/collation.h"
#include "support/str_list.h"

namespace {

constexpr int kPaths = 100'000;

// Distinct paths of mixed case with some non-ASCII letters, as directory
// listings of PATH produce them.
const std::vector<std::string>& Paths() {
  static const std::vector<std::string> paths = [] {
    const char* roots[] = {"C:\\Windows\\System32\\", "C:\\Program Files\\",
                           "C:\\Users\\J\xC3\xB6rg\\AppData\\Local\\", "D:\\Tools\\",
                           "C:\\msys64\\usr\\bin\\", "C:\\Program Files (x86)\\Common Files\\"};
    const char* stems[] = {"setup", "Update", "helper", "cmd", "PowerShell", "\xC3\xA9" "diteur",
                           "git-lfs", "zip", "Tool_", "node"};
    const char* exts[] = {".exe", ".dll", ".DLL", ".bat", ".cmd", ".bpl"};
    std::mt19937 rng(2024);
    std::vector<std::string> out;
    out.reserve(kPaths);
    for (int i = 0; i < kPaths; ++i) {
      std::string p = roots[rng() % std::size(roots)];
      p += "Vendor";
      p += std::to_string(rng() % 300);
      p += '\\';
      p += stems[rng() % std::size(stems)];
      p += std::to_string(i);  // keeps every path distinct
      p += exts[rng() % std::size(exts)];
      out.push_back(std::move(p));
    }
    // Shuffled so that the list is in no useful order.
    std::shuffle(out.begin(), out.end(), rng);
    return out;
  }();
  return paths;
}

// Adding hashes every text: the cost every list of found paths pays.
void Add(benchmark::State& state) {
  for (auto _ : state) {
    TVXStrList list;
    for (const std::string& p : Paths()) list.Add(p);
    benchmark::DoNotOptimize(list.Count());
    state.PauseTiming();
    list.Clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kPaths);
}
BENCHMARK(Add)->Unit(benchmark::kMillisecond);

void RemoveDuplicatesGeneral(benchmark::State& state) {
  const bool caseSensitive = state.range(0) != 0;
  TVXStrList list;
  list.FromArray(Paths());
  for (auto _ : state) {
    // Nothing is removed, so the same unsorted list serves every round.
    benchmark::DoNotOptimize(list.RemoveDuplicates(caseSensitive));
  }
  state.SetItemsProcessed(state.iterations() * kPaths);
}
BENCHMARK(RemoveDuplicatesGeneral)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void RemoveDuplicatesSorted(benchmark::State& state) {
  const bool caseSensitive = state.range(0) != 0;
  TVXStrList list;
  list.FromArray(Paths());
  list.Sort(caseSensitive, 0);
  for (auto _ : state) {
    // Removing nothing leaves the list sorted: the one-pass scan every round.
    benchmark::DoNotOptimize(list.RemoveDuplicates(caseSensitive));
  }
  if (!list.Sorted()) state.SkipWithError("the list lost its sorted state");
  state.SetItemsProcessed(state.iterations() * kPaths);
}
BENCHMARK(RemoveDuplicatesSorted)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void Sort(benchmark::State& state) {
  const bool caseSensitive = state.range(0) != 0;
  TVXStrList list;
  for (auto _ : state) {
    state.PauseTiming();
    list.FromArray(Paths());
    state.ResumeTiming();
    list.Sort(caseSensitive, 0);
  }
  state.SetItemsProcessed(state.iterations() * kPaths);
}
BENCHMARK(Sort)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Many equal texts (ten names repeated, differing in case): the partition
// swaps equal texts and keeps the work at n log n.
void SortRepeated(benchmark::State& state) {
  const bool caseSensitive = state.range(0) != 0;
  const char* names[] = {"a.exe", "A.EXE", "b.dll", "B.dll", "c.bat", "C.BAT", "d", "D", "e", "E"};
  std::vector<std::string> texts;
  for (int i = 0; i < kPaths; ++i) texts.emplace_back(names[i % 10]);
  TVXStrList list;
  for (auto _ : state) {
    state.PauseTiming();
    list.FromArray(texts);
    state.ResumeTiming();
    list.Sort(caseSensitive, 0);
  }
  state.SetItemsProcessed(state.iterations() * kPaths);
}
BENCHMARK(SortRepeated)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The share of a case-insensitive sort spent preparing the texts.
void MakeCollationKeys(benchmark::State& state) {
  const std::vector<std::string_view> texts(Paths().begin(), Paths().end());
  for (auto _ : state) {
    const platform::CollationKeys keys(texts, true);
    benchmark::DoNotOptimize(keys.Head(0));
  }
  state.SetItemsProcessed(state.iterations() * kPaths);
}
BENCHMARK(MakeCollationKeys)->Unit(benchmark::kMillisecond);

}  // namespace
