// The command-line parser on long command lines: splitting the raw line and
// parsing N masks with a few options among them. Both should grow linearly
// with N (the complexity fit below says so).
#include <benchmark/benchmark.h>

#include <string>

#include "cmdline/cmdline_parser.h"

namespace {

std::string CommandLine(int masks) {
  std::string line = "\"C:\\Program Files\\Dirscry\\dirscry.exe\" -n -S --sl=\", \"";
  for (int i = 0; i < masks; ++i) {
    line += " *";
    line += std::to_string(i);
    line += i % 7 == 0 ? ".\"e xe\"" : ".exe";
  }
  line += " -lm 5 -- tail";
  return line;
}

void SplitLine(benchmark::State& state) {
  const std::string line = CommandLine(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(TVXCmdLineParser::SplitCommandLine(line));
  state.SetComplexityN(state.range(0));
}

void ParseLine(benchmark::State& state) {
  const std::string line = CommandLine(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TVXCmdLineParser parser(TClpCommandLineInput::FromText(line));
    parser.SetAllowDuplicateNames(true);
    parser.SetCollectNonOptions(true);
    parser.RegisterOption("n", "numbers", vkNone, false);
    parser.RegisterOption("S", "size", vkNone, false);
    parser.RegisterOption("sl", "list-separator", vkRequired, false);
    parser.RegisterOption("lm", "limit", vkRequired, false);
    parser.Parse();
    benchmark::DoNotOptimize(parser.UnknownParamCount());
  }
  state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(SplitLine)->RangeMultiplier(10)->Range(100, 100'000)->Complexity(benchmark::oN);
BENCHMARK(ParseLine)->RangeMultiplier(10)->Range(100, 100'000)->Complexity(benchmark::oN);
