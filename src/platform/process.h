#pragma once
// The process and its surroundings: environment, current and system
// directories, the program's own path, opening a web page, and the names of
// the operating system used in the program's texts.
//
// Threads: OpenWebPage runs on the main thread before any other starts; the
// rest may be called from any thread (the environment is only read).
#include <string>
#include <string_view>

namespace platform {

// The value of one environment variable, or "" when it is not set. Windows
// compares names without regard to case; Linux names are exact.
std::string GetEnvVar(std::string_view name);

// Whether the environment variable exists at all (with an empty value too).
bool IsEnvVarSet(std::string_view name);

// Whether two environment variable names name one variable: without regard
// to case on Windows, byte for byte on Linux. May be called from any thread.
bool SameEnvVarName(std::string_view a, std::string_view b);

// The separator between the entries of PATH (";" on Windows, ":" on Linux).
char PathListSeparator();

// How the system looks a command up along PATH. Linux shells read an empty
// PATH piece as the current directory; Windows skips it.
bool EmptyPathPieceIsCurrentDir();
// Windows searches the current directory before PATH for a command, unless
// the environment variable NoDefaultCurrentDirectoryInExePath is set; Linux
// never does.
bool CommandSearchStartsInCurrentDir();
// Whether a command is known by its name's extension (Windows: PATHEXT) and
// a name without one is tried with each extension in turn; false on Linux,
// where a file's permission bits make it a command.
bool CommandsHaveExtensions();

// The current directory, without a trailing delimiter unless it is a root.
std::string GetCurrentDir();

// The Windows directory on Windows; "/usr" on Linux.
std::string GetSystemDir();

// The running program's own full path; "" when it cannot be found.
std::string GetOwnExePath();

// Asks the desktop to open the address in the default browser: Windows
// through the shell's "open", Linux by running xdg-open with the address as
// its one argument (no shell) and waiting for it. False when that could not
// be done (no xdg-open, xdg-open failing, the shell call failing), with the
// reason in reason.
bool OpenWebPage(const std::string& address, std::string& reason);

// Short and long names of the operating system for texts ("Win"/"Windows",
// "Linux"/"Linux").
const char* OSShortName();
const char* OSName();

}  // namespace platform
