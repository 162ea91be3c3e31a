#pragma once
// A script's "#!" line read as the system reads it, and through env as env
// reads its arguments, so --explain can name the program that runs a script.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pathenv {

struct InterpreterLine {
  std::string Line;         // the first line after "#!", as written
  std::string Interpreter;  // the program the system starts ("/usr/bin/env")
  // What the system hands it: Linux passes everything after the program's
  // name, trimmed, as one argument (absent when nothing follows).
  std::optional<std::string> Argument;
  // When the interpreter is env: the command env looks up on PATH and the
  // arguments it passes on. Without -S the one argument is the command as a
  // whole ("python3 -u" is looked up as one name); with -S ("-S python3 -u",
  // "-Spython3") env splits it at blanks first. Options before the command
  // (-i, -u NAME, NAME=VALUE settings) are passed over.
  bool ViaEnv = false;
  bool EnvSplits = false;
  std::string Command;
  std::vector<std::string> CommandArgs;
};

// The line at the start of a file's first bytes, or none when they do not
// begin with "#!" or name no program.
std::optional<InterpreterLine> ParseInterpreterLine(std::string_view firstBytes);

}  // namespace pathenv
