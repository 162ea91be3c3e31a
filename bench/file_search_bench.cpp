// The file searcher and the result records on large trees: one directory of
// 100,000 files, and 1,000 directories of 20 files, on tmpfs when there is one.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "records/file_results.h"
#include "search/file_searcher.h"

namespace {

namespace fs = std::filesystem;

// Without a /dev/shm directory the trees go below the system's temporary directory, and the
// figures then include whatever storage that is on.
fs::path BenchRoot() {
  const fs::path shm = "/dev/shm";
  return (fs::is_directory(shm) ? shm : fs::temp_directory_path()) / "dirscry-bench" / "files";
}

// Tree and Masks both index this with a remainder of 10, so the number of entries and those
// remainders must change together.
const char* const kExts[] = {"exe", "dll", "txt", "sh", "bat", "cmd", "so", "ini", "log", "dat"};

// Made once and kept between runs; a marker file says it is complete.
fs::path Tree(const std::string& name, int dirs, int files) {
  // The marker is looked up by name alone and records no counts, so a tree of another shape needs
  // another name or the old one removed.
  const fs::path root = BenchRoot() / name;
  const fs::path done = root / ".complete";
  if (fs::exists(done)) return root;
  // Without the marker, an earlier build may have stopped halfway; its remains are cleared before
  // starting again.
  fs::remove_all(root);
  for (int d = 0; d < dirs; ++d) {
    const fs::path dir = root / ("dir" + std::to_string(d));
    fs::create_directories(dir);
    for (int f = 0; f < files; ++f) {
      // Extensions rotate evenly: in dir0, file3 gets .sh and file10 gets .exe again. The big tree
      // therefore has 10,000 files of each, the many tree two of each per directory.
      std::ofstream out(dir / ("file" + std::to_string(f) + "." + kExts[(d + f) % 10]));
      // Sizes run from 0 to 511 bytes and depend only on d and f: d = 0, f = 1 gives 104729 % 512
      // = 281. The LL factors keep the products in 64 bits, as 99,999 * 104,729 would overflow an
      // int.
      out << std::string(static_cast<std::size_t>((d * 7919LL + f * 104729LL) % 512), 'x');
    }
  }
  // Written last, so that its presence means every loop above ran to the end.
  std::ofstream(done).put('1');
  return root;
}

// Takes only the directories directly below root, which leaves out the marker file.
std::vector<std::string> Dirs(const fs::path& root) {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(root))
    if (entry.is_directory()) out.push_back(entry.path().string() + "/");
  return out;
}

// With n = 10 the masks name each extension that Tree writes, once.
std::vector<std::string> Masks(int n) {
  std::vector<std::string> masks;
  for (int i = 0; i < n; ++i) masks.push_back(std::string("*.") + kExts[i % 10]);
  return masks;
}

void Search(benchmark::State& state, const std::vector<std::string>& dirs,
            const std::vector<std::string>& masks) {
  std::size_t found = 0;
  for (auto _ : state) {
    // A new searcher for each iteration, so no results carry over; adding the inputs and fetching
    // the names are timed too.
    TVXFileSearcher searcher;
    for (const std::string& dir : dirs) searcher.AddInput(dir, masks, 0);
    searcher.Search();
    TVXStrList names;
    searcher.GetResults(names);
    found = static_cast<std::size_t>(names.Count());
    benchmark::DoNotOptimize(found);
  }
  // The count from the last iteration, shown beside the time as a check that the masks matched
  // what was expected.
  state.counters["files"] = static_cast<double>(found);
}

void BigDirOneMask(benchmark::State& state) {
  Search(state, Dirs(Tree("big", 1, 100000)), {"*"});
}

void BigDirTenMasks(benchmark::State& state) {
  Search(state, Dirs(Tree("big", 1, 100000)), Masks(10));
}

void BigDirOneExtension(benchmark::State& state) {
  Search(state, Dirs(Tree("big", 1, 100000)), {"*.exe"});
}

void ManyDirsOneExtension(benchmark::State& state) {
  // Two of the 20 files in each directory end in .exe, so 2,000 names match, and opening
  // directories weighs more than in the big tree.
  Search(state, Dirs(Tree("many", 1000, 20)), {"*.exe"});
}

void ManyDirsTenMasks(benchmark::State& state) {
  Search(state, Dirs(Tree("many", 1000, 20)), Masks(10));
}

// The 100,000 files of the big directory, as the searcher finds them.
TVXStrList BigDirNames() {
  TVXFileSearcher searcher;
  // Index 0 relies on the big tree having exactly one directory.
  searcher.AddInput(Dirs(Tree("big", 1, 100000))[0], {"*"}, 0);
  searcher.Search();
  TVXStrList names;
  searcher.GetResults(names);
  return names;
}

// Size, times and attributes of 100,000 found files: one statx each.
void FillRecords(benchmark::State& state) {
  // Searched once before the loop, which leaves the search out of the timing.
  const TVXStrList names = BigDirNames();
  for (auto _ : state) {
    TFileInfoArray arr;
    FillFileInfoArray(names, arr);
    benchmark::DoNotOptimize(arr.data());
  }
  state.counters["files"] = static_cast<double>(names.Count());
}

// Sorting 100,000 records by size.
void SortBySize(benchmark::State& state) {
  TFileInfoArray filled;
  FillFileInfoArray(BigDirNames(), filled);
  for (auto _ : state) {
    state.PauseTiming();
    // Sorting works in place, so each iteration starts from a copy in the searcher's order;
    // otherwise later rounds would sort records already in order.
    TFileInfoArray arr = filled;
    state.ResumeTiming();
    SortFileInfoArray(arr, sbSize, true);
    benchmark::DoNotOptimize(arr.data());
  }
}

BENCHMARK(BigDirOneMask)->Unit(benchmark::kMillisecond);
BENCHMARK(BigDirTenMasks)->Unit(benchmark::kMillisecond);
BENCHMARK(BigDirOneExtension)->Unit(benchmark::kMillisecond);
BENCHMARK(ManyDirsOneExtension)->Unit(benchmark::kMillisecond);
BENCHMARK(ManyDirsTenMasks)->Unit(benchmark::kMillisecond);
BENCHMARK(FillRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(SortBySize)->Unit(benchmark::kMillisecond);

}  // namespace
