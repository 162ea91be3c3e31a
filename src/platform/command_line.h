#pragma once
// The process's command line, in the program's vocabulary (UTF-8 strings).
//
// Windows keeps the command line as one line of text, program name first;
// the command-line parser splits it itself (TVXCmdLineParser::SplitCommandLine).
// On Linux there is no such text: the shell has already split the line and
// removed the quotes, so the argument vector is the raw command line there.
#include <string>
#include <vector>

namespace platform {

// Call first thing in main, before the application object exists, with
// main's own argc and argv. Linux keeps a copy of the vector (program name
// first); Windows ignores both arguments and reads GetCommandLineW instead.
// Before the call (and in unit tests) the vector is empty.
void InitCommandLine(int argc, char** argv);

// The command line as the system hands it over.
struct RawCommandLine {
  // true: the line was split already and `args` holds it (Linux);
  // false: `text` is the whole line to split (Windows).
  bool already_split = false;
  std::string text;
  std::vector<std::string> args;  // program name first
};
RawCommandLine GetRawCommandLine();

// Whether "/" begins an option as "-" does: the Windows convention. False on
// Linux, where "/" begins every full path.
bool SlashStartsOptions();

// The arguments as the runtime splits them, program name first (Windows:
// CommandLineToArgvW of the command line; Linux: the argument vector).
// Its size minus one is the process's argument count.
std::vector<std::string> GetRuntimeArguments();

}  // namespace platform
