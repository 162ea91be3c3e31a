#include "platform/posix/path_at.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace platform::posix {

PathAt::PathAt(const std::string& path) : dirFd_(AT_FDCWD), name_(path.c_str()) {
  if (path.size() < PATH_MAX) return;
  const char* rest = path.c_str();
  std::size_t left = path.size();
  std::string piece;
  while (left >= PATH_MAX) {
    // The longest leading piece that ends at a separator and fits.
    std::size_t cut = PATH_MAX - 1;
    while (cut > 0 && rest[cut] != '/') --cut;
    if (cut == 0) {
      // A leading "/" alone, or one name longer than any path may be.
      if (rest[0] != '/') {
        error_ = ENAMETOOLONG;
        break;
      }
      cut = 1;
    }
    piece.assign(rest, cut);
    const int fd = openat(dirFd_, piece.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      error_ = errno;
      break;
    }
    if (dirFd_ != AT_FDCWD) close(dirFd_);
    dirFd_ = fd;
    while (rest[cut] == '/') ++cut;
    rest += cut;
    left -= cut;
  }
  name_ = left == 0 ? "." : rest;
  if (error_ != 0 && dirFd_ != AT_FDCWD) {
    close(dirFd_);
    dirFd_ = AT_FDCWD;
  }
}

PathAt::~PathAt() {
  // The caller may still read the errno of its own call.
  const int saved = errno;
  if (dirFd_ != AT_FDCWD) close(dirFd_);
  errno = saved;
}

int OpenAt(const std::string& path, int flags, unsigned mode) {
  const PathAt at(path);
  if (!at.Ok()) {
    errno = at.Error();
    return -1;
  }
  return openat(at.Dir(), at.Name(), flags, static_cast<mode_t>(mode));
}

}  // namespace platform::posix
