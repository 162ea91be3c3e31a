#include "platform/command_line.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/windows/wide_string.h"

namespace platform {

// The narrow argv of main is in the ANSI code page, so Windows reads the
// wide command line itself.
void InitCommandLine(int /*argc*/, char** /*argv*/) {}

RawCommandLine GetRawCommandLine() {
  RawCommandLine line;
  line.already_split = false;
  line.text = win::FromWide(GetCommandLineW());
  return line;
}

std::vector<std::string> GetRuntimeArguments() {
  std::vector<std::string> arguments;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(win::FromWide(wide[i]));
  LocalFree(wide);
  return arguments;
}

bool SlashStartsOptions() { return true; }

}  // namespace platform
