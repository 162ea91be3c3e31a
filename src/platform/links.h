#pragma once
// What a name stands for besides its own data: the text of a symbolic link,
// the reparse data Windows keeps on a reparse point (an App Execution Alias
// among them), and how the system starts a script. For --explain.
//
// Threads: every function may be called from any thread.
#include <string>

namespace platform {

// Whether name itself (not what it leads to) is a symbolic link.
bool IsSymbolicLink(const std::string& name);

// The target a symbolic link holds, as written (a relative one stays
// relative to the link's directory). False with the system's reason when
// name is no symbolic link or cannot be read. Linux: readlink; Windows: the
// link's reparse data (a symbolic link or a junction).
bool ReadLinkTarget(const std::string& name, std::string& target, std::string& reason);

// What a listed symbolic link finally leads to: its full real path when the
// chain ends at a file or directory (Linux: realpath; Windows: the final path
// of a handle), else the link's own text (a dangling or looping link, as
// ls -l shows it). Empty when name is no symbolic link.
std::string FinalLinkTarget(const std::string& name);

// The raw reparse data of name (its tag first, as FSCTL_GET_REPARSE_POINT
// gives it), read without following it. False with the reason when name is
// no reparse point; always false on Linux, which has none.
bool ReadReparseData(const std::string& name, std::string& data, std::string& reason);

// Up to count bytes from the start of a regular file (fewer when it is
// shorter). False with the reason when it cannot be opened or read, or is
// no regular file (which may never end).
bool ReadFirstBytes(const std::string& name, std::size_t count, std::string& bytes,
                    std::string& reason);

// Whether the system starts a script by the interpreter its "#!" line names:
// Linux does; Windows chooses by the name's extension instead.
bool ScriptsRunByInterpreterLine();

// The kind of shell whose own commands may stand before the search path:
// POSIX shells (aliases, functions, built-ins, remembered paths) on Linux;
// PowerShell and cmd on Windows.
enum class ShellKind : int { kPosix, kWindows };
ShellKind CommandShell();

}  // namespace platform
