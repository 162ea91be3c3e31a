#include "platform/stdout_reader.h"

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

StdOutReader ProbeStdOutReader(std::string* reason) {
  struct stat st {};
  if (::fstat(STDOUT_FILENO, &st) != 0) return StdOutReader::kUnknown;
  // A terminal hangs up too, but writing to it does not fail the way a pipe
  // does; files have no reader at all.
  if (!S_ISFIFO(st.st_mode) && !S_ISSOCK(st.st_mode)) return StdOutReader::kUnknown;
  pollfd fd{STDOUT_FILENO, 0, 0};  // no events asked: POLLERR and POLLHUP come anyway
  int ready = 0;
  do {
    ready = ::poll(&fd, 1, 0);
  } while (ready < 0 && errno == EINTR);
  if (ready < 0) return StdOutReader::kUnknown;
  if ((fd.revents & (POLLERR | POLLHUP)) == 0) return StdOutReader::kPresent;
  if (reason != nullptr) *reason = std::strerror(EPIPE);
  return StdOutReader::kGone;
}

void RaiseBrokenPipe() { ::raise(SIGPIPE); }

}  // namespace platform
