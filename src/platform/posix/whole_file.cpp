#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/usable_name.h"

namespace platform {

namespace {

std::string ErrorText(int error) {
  char buffer[256];
  // The GNU variant: the text may or may not be in the buffer.
  return std::string(strerror_r(error, buffer, sizeof buffer));
}

// Reads fd to its end into bytes; false with the reason on a failed read.
bool ReadToEnd(int fd, std::string& bytes, std::string& reason) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      reason = ErrorText(errno);
      return false;
    }
    if (got == 0) return true;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

bool ReadWholeFile(const std::string& name, std::string& bytes, std::string& reason) {
  if (!UsableName(name)) {
    reason = ErrorText(ENOENT);
    return false;
  }
  int fd;
  do {
    fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    reason = ErrorText(errno);
    return false;
  }
  // A file's size is known ahead: its bytes are read into place, not copied
  // over as the text grows.
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
    bytes.reserve(bytes.size() + static_cast<std::size_t>(st.st_size) + 1);
  const bool read = ReadToEnd(fd, bytes, reason);
  ::close(fd);
  return read;
}

bool ReadStdIn(std::string& bytes, std::string& reason) { return ReadToEnd(0, bytes, reason); }

std::string FileReadProblem(const std::string& name) {
  if (!UsableName(name)) return ErrorText(ENOENT);
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return ErrorText(errno);
  struct stat st;
  std::string problem;
  if (::fstat(fd, &st) != 0)
    problem = ErrorText(errno);
  else if (S_ISDIR(st.st_mode))
    problem = ErrorText(EISDIR);
  else if (!S_ISREG(st.st_mode))
    problem = "not a regular file";
  ::close(fd);
  return problem;
}

}  // namespace platform
