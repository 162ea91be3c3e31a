/*
 * Answers questions about symbolic links with lstat, readlink and realpath, and gives fixed
 * answers where the platforms differ.
 */
#include "platform/links.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/posix/system_error.h"

namespace platform {

bool IsSymbolicLink(const std::string& name) {
  struct stat st {};
  // lstat examines the link itself; stat would follow it and never report one.
  return ::lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool ReadLinkTarget(const std::string& name, std::string& target, std::string& reason) {
  // A link's size is the length of its text; grow the buffer when it lies
  // (some file systems report 0).
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t n = ::readlink(name.c_str(), buffer.data(), buffer.size());
    if (n < 0) {
      reason = posix::SystemErrorText(errno);
      return false;
    }
    // readlink cuts a long text without an error, so a full buffer counts as too small: a 256-byte
    // target is read again into 1024.
    if (static_cast<std::size_t>(n) < buffer.size()) {
      target.assign(buffer.data(), static_cast<std::size_t>(n));
      return true;
    }
    buffer.resize(buffer.size() * 4);
  }
}

std::string FinalLinkTarget(const std::string& name) {
  if (!IsSymbolicLink(name)) return {};
  // realpath follows the whole chain into memory that free must release. It fails on a dangling
  // link, whose own text is returned instead.
  const std::unique_ptr<char, decltype(&free)> real(realpath(name.c_str(), nullptr), &free);
  if (real) return real.get();
  std::string target, reason;
  return ReadLinkTarget(name, target, reason) ? target : std::string();
}

bool ReadReparseData(const std::string&, std::string& data, std::string& reason) {
  data.clear();
  reason = "no reparse points on this system";
  return false;
}

bool ScriptsRunByInterpreterLine() { return true; }

ShellKind CommandShell() { return ShellKind::kPosix; }

}  // namespace platform
