#pragma once
// Whether anyone still reads standard output, asked without writing to it:
// a run that waits a long time between two lines (a large file's digest)
// learns that `| head -1` has gone before it has its next line to write.
#include <cstdint>
#include <string>

namespace platform {

enum class StdOutReader : std::int32_t {
  kPresent,  // a pipe (or socket) whose reading end is open
  kGone,     // a pipe (or socket) whose reading end is closed: a write would fail
  kUnknown,  // not a pipe (a file, a terminal, a console), or the system cannot tell
};

// Asks at once, never waiting and never throwing. Linux: when standard
// output is a pipe or a socket, poll() with no timeout, POLLERR or POLLHUP
// meaning gone. Windows: when it is a pipe, the pipe's state (closing or
// disconnected meaning gone); a Unix pipe that Wine hands a program as its
// standard output tells nothing (kUnknown). On kGone, reason (when given)
// receives the system's text for the failure a write would meet ("Broken
// pipe"; on Windows "The pipe is being closed."). May be called from any
// thread.
StdOutReader ProbeStdOutReader(std::string* reason = nullptr);

// Does to the process what the system does to one that writes to a pipe
// nobody reads, without writing: Linux raises SIGPIPE on the calling thread,
// which ends the process quietly under the default disposition and does
// nothing more when it is ignored or handled; Windows does nothing (there the
// write only fails). For a run that found its reader gone and now ends as
// its next write would have ended it.
void RaiseBrokenPipe();

}  // namespace platform
