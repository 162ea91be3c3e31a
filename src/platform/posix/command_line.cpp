#include "platform/command_line.h"

namespace platform {
namespace {

// The argument vector main received; the shell already split and unquoted it.
std::vector<std::string>& SavedArguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

}  // namespace

void InitCommandLine(int argc, char** argv) {
  std::vector<std::string>& saved = SavedArguments();
  saved.clear();
  if (argv == nullptr) return;
  for (int i = 0; i < argc && argv[i] != nullptr; ++i) saved.emplace_back(argv[i]);
}

RawCommandLine GetRawCommandLine() {
  RawCommandLine line;
  line.already_split = true;
  line.args = SavedArguments();
  return line;
}

std::vector<std::string> GetRuntimeArguments() { return SavedArguments(); }

bool SlashStartsOptions() { return false; }

}  // namespace platform
