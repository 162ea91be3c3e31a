// Matching one parsed mask against many directory-entry names, as the file
// searcher does for every entry of every PATH directory.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "search/mask.h"

namespace {

// 100,000 names shaped like the contents of PATH directories: mostly ASCII,
// a few with non-ASCII letters, extensions of mixed case.
const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = [] {
    const char* stems[] = {"cmd", "python", "libssl", "Setup", "d3dcompiler", "api-ms-win-core",
                           "bash", "Überwachung", "notepad", "core_utils", "Ωmega", "xdg-open"};
    const char* exts[] = {".exe", ".dll", ".DLL", ".txt", ".sys", ".bat", ".EXE", "", ".so.3", ".d1l"};
    std::vector<std::string> v;
    v.reserve(100000);
    std::uint32_t seed = 12345;
    for (int i = 0; i < 100000; ++i) {
      seed = seed * 1103515245u + 12345u;
      std::string name = stems[(seed >> 8) % 12];
      name += std::to_string(i % 977);
      name += exts[(seed >> 20) % 10];
      v.push_back(std::move(name));
    }
    return v;
  }();
  return names;
}

void MatchParsed(benchmark::State& state, const char* text, bool caseSensitive) {
  const TMask mask(text, caseSensitive);
  const auto& names = Names();
  std::int64_t matched = 0;
  for (auto _ : state) {
    for (const std::string& name : names) matched += mask.Matches(name);
    benchmark::DoNotOptimize(matched);
  }
  state.counters["per_name"] = benchmark::Counter(
      static_cast<double>(names.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["matched"] = static_cast<double>(matched / state.iterations());
}

// The same work when the mask is parsed anew for every name.
void MatchReparsing(benchmark::State& state, const char* text, bool caseSensitive) {
  const auto& names = Names();
  std::int64_t matched = 0;
  for (auto _ : state) {
    for (const std::string& name : names) matched += NameMatchesMask(name, text, caseSensitive);
    benchmark::DoNotOptimize(matched);
  }
  state.counters["per_name"] = benchmark::Counter(
      static_cast<double>(names.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK_CAPTURE(MatchParsed, star_exe_ignore_case, "*.exe", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MatchParsed, star_exe_case_sensitive, "*.exe", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MatchParsed, set_star_dll_ignore_case, "[a-c]*.d?l", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MatchParsed, set_star_dll_case_sensitive, "[a-c]*.d?l", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MatchReparsing, star_exe_ignore_case, "*.exe", false)->Unit(benchmark::kMillisecond);
