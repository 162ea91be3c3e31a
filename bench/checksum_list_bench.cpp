// Reading a checksum file of 100,000 lines (--check reads it whole before any
// file is verified): GNU lines with SHA-256, BSD lines with all four digests,
// and the program's own --json records, on one thread and on 15.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <utility>

#include "checksums/checksum_line.h"
#include "checksums/checksum_list.h"

namespace {

// A multiple of four, because BsdText writes four lines for each name: 25,000 names give 100,000
// lines. Each text thus holds the same count, which Read reports as its items.
constexpr int kLines = 100'000;

// Draws one number from the generator for each digit, so the caller's seed and the order of calls
// fix the whole text.
std::string Hex(std::mt19937& rng, std::size_t digits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (std::size_t i = 0; i < digits; ++i) hex += kDigits[rng() % 16];
  return hex;
}

// Puts 500 names in a directory: i = 1234 gives dir2/file234.exe.
std::string Name(int i) {
  return "/dev/shm/dirscry-bench/search/dir" + std::to_string(i / 500) + "/file" +
         std::to_string(i % 500) + ".exe";
}

const std::string& GnuText() {
  // Built on the first call and then shared. The fixed seed gives the same bytes in each run, so
  // timings can be compared.
  static const std::string text = [] {
    std::mt19937 rng(7);
    std::string out;
    for (int i = 0; i < kLines; ++i) out += checksums::GnuLine(Hex(rng, 64), Name(i));
    return out;
  }();
  return text;
}

const std::string& BsdText() {
  static const std::string text = [] {
    std::mt19937 rng(8);
    std::string out;
    for (int i = 0; i < kLines / 4; ++i)
      for (const auto algo : {checksums::Algorithm::kMd5, checksums::Algorithm::kSha1,
                              checksums::Algorithm::kSha256, checksums::Algorithm::kCrc32})
        out += checksums::BsdLine(algo, Hex(rng, checksums::HexLengthOf(algo)), Name(i));
    return out;
  }();
  return text;
}

const std::string& JsonText() {
  static const std::string text = [] {
    std::mt19937 rng(9);
    std::string out;
    // The records are put together without JSON escaping, which holds only while Name yields no
    // quotes, backslashes or control characters. The closing "\n" is an ordinary literal beside
    // the raw one, so it is a real line break.
    for (int i = 0; i < kLines; ++i)
      out += R"({"type":"file","data":{"path":{"text":")" + Name(i) +
             R"("},"size":1234,"created":"2025-04-03T19:55:39.123+02:00","attributes":"-------",)"
             R"("sha256":")" + Hex(rng, 64) + R"(","errors":[]}})" "\n";
    return out;
  }();
  return text;
}

// The text is copied outside the timing: the list takes it over.
void Read(benchmark::State& state, const std::string& text) {
  const auto threads = static_cast<unsigned>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    // A fresh copy for each iteration, since the move below gives the text away and a second round
    // would have nothing dependable to read.
    checksums::ChecksumText copy(text);
    state.ResumeTiming();
    benchmark::DoNotOptimize(checksums::ReadChecksumList(std::move(copy), threads));
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

// The text is an argument, so it is built before Read enters its timed loop.
void BM_ReadGnuLines(benchmark::State& state) { Read(state, GnuText()); }
void BM_ReadBsdLines(benchmark::State& state) { Read(state, BsdText()); }
void BM_ReadJsonRecords(benchmark::State& state) { Read(state, JsonText()); }

BENCHMARK(BM_ReadGnuLines)->Arg(1)->Arg(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBsdLines)->Arg(1)->Arg(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadJsonRecords)->Arg(1)->Arg(15)->Unit(benchmark::kMillisecond);

}  // namespace
