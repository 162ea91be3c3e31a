// The hashing functions on one file of 64 MiB (throughput, bytes/s) and on
// many small files (the fixed cost per file: opening, checks, set-up of each
// algorithm). The files are written to /dev/shm when it exists, so the
// figures are of hashing rather than of a disk.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hash/crc32.h"
#include "hash/digests.h"
#include "hash/file_digests.h"

namespace {

namespace fs = std::filesystem;

fs::path BenchDir() {
  static const fs::path dir = [] {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path d = base / "dirscry-hash-bench";
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

std::string MakeFile(const std::string& name, std::size_t size) {
  const fs::path path = BenchDir() / name;
  if (!fs::exists(path) || fs::file_size(path) != size) {
    std::string data(size, '\0');
    std::uint64_t x = 88172645463325252ull;
    for (auto& c : data) {
      x ^= x << 13, x ^= x >> 7, x ^= x << 17;
      c = static_cast<char>(x);
    }
    std::ofstream(path, std::ios::binary).write(data.data(), static_cast<std::streamsize>(size));
  }
  return path.string();
}

constexpr std::size_t kLarge = 64u << 20;

const std::string& LargeFile() {
  static const std::string name = MakeFile("large.bin", kLarge);
  return name;
}

void Crc32(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(GetFileCrc32(LargeFile()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kLarge));
}

template <bool (*Digest)(const std::string&, THashResultRec&, THashProgressFunc)>
void FileDigest(benchmark::State& state) {
  THashResultRec result;
  for (auto _ : state) benchmark::DoNotOptimize(Digest(LargeFile(), result, nullptr));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kLarge));
}

void AllFourInOnePass(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(GetFileDigests(LargeFile(), true, true, true, true));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kLarge));
}

// 256 files of 1 KiB: what each further listed file costs beyond its bytes.
void SmallFiles(benchmark::State& state) {
  std::vector<std::string> names;
  for (int i = 0; i < 256; ++i) names.push_back(MakeFile("small" + std::to_string(i), 1024));
  const bool digests = state.range(0) != 0;
  for (auto _ : state)
    for (const auto& name : names)
      benchmark::DoNotOptimize(GetFileDigests(name, true, digests, digests, digests));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * names.size()));
}

BENCHMARK(Crc32)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(FileDigest, GetFileMd5)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(FileDigest, GetFileSha1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(FileDigest, GetFileSha256)->Unit(benchmark::kMillisecond);
BENCHMARK(AllFourInOnePass)->Unit(benchmark::kMillisecond);
BENCHMARK(SmallFiles)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
