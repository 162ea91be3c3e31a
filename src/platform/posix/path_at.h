#pragma once
// A name of any length made fit for the *at system calls. The kernel refuses
// a path of PATH_MAX bytes or more (ENAMETOOLONG), though files lie deeper
// than that; such a path is walked a piece shorter than PATH_MAX at a time,
// each piece opened relative to the last (O_PATH, which opens no data), until
// the rest fits. A shorter path is handed on as it stands, relative to
// AT_FDCWD, so the common case costs no extra call. Linux-only; used by the
// implementations in this folder. Never throws.
#include <string>

namespace platform::posix {

class PathAt {
 public:
  // Name() may point into path, which must outlive this object.
  explicit PathAt(const std::string& path);
  PathAt(std::string&&) = delete;
  ~PathAt();
  PathAt(const PathAt&) = delete;
  PathAt& operator=(const PathAt&) = delete;

  // False when a leading piece could not be opened; Error() then says why
  // (an errno value), and the path names nothing the calls can reach.
  bool Ok() const { return error_ == 0; }
  int Error() const { return error_; }
  // The directory the name is relative to (AT_FDCWD for a short path).
  int Dir() const { return dirFd_; }
  // The rest of the path, shorter than PATH_MAX.
  const char* Name() const { return name_; }

 private:
  int dirFd_;
  int error_ = 0;
  const char* name_;
};

// open() of a name of any length: -1 with errno set when it fails.
int OpenAt(const std::string& path, int flags, unsigned mode = 0);

}  // namespace platform::posix
