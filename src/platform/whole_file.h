#pragma once
// Reading a whole file at once (a checksum file, which may also come from a
// pipe or standard input), and the system's reason why a file cannot be read.
// Every function may be called from any thread.
#include <string>

namespace platform {

// All bytes of the named file, following links; a pipe or other stream is
// read to its end (a checksum file given as "<(command)"). False, with the
// system's words in reason, when it cannot be opened or read (a directory
// included).
bool ReadWholeFile(const std::string& name, std::string& bytes, std::string& reason);

// All bytes of standard input, to its end; false, with the system's words in
// reason, when it cannot be read.
bool ReadStdIn(std::string& bytes, std::string& reason);

// Why the named file cannot be opened and read as an ordinary file, in the
// system's words ("No such file or directory", "Permission denied", "Is a
// directory"); empty when it can be. Opens nothing that might block (a FIFO).
std::string FileReadProblem(const std::string& name);

}  // namespace platform
