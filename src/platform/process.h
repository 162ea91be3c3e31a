#pragma once
// The process and its surroundings: environment, current and system
// directories, the program's own path, opening a web page, and the names of
// the operating system used in the program's texts.
#include <string>
#include <string_view>

namespace platform {

// The value of one environment variable, or "" when it is not set. Windows
// compares names without regard to case; Linux names are exact.
std::string GetEnvVar(std::string_view name);

// The separator between the entries of PATH (";" on Windows, ":" on Linux).
char PathListSeparator();

// The current directory, without a trailing delimiter unless it is a root.
std::string GetCurrentDir();

// The Windows directory on Windows; "/usr" on Linux.
std::string GetSystemDir();

// The running program's own full path; "" when it cannot be found.
std::string GetOwnExePath();

// Asks the desktop to open the address in the default browser. Whether that
// worked is not reported: a page that cannot be opened is silently skipped.
void OpenWebPage(const std::string& address);

// Short and long names of the operating system for texts ("Win"/"Windows",
// "Linux"/"Linux").
const char* OSShortName();
const char* OSName();

}  // namespace platform
