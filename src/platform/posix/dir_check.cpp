// Directory checks on Linux: statx for the kind and the mode, an open for
// listing, the effective user's access check for searching.
#include "platform/dir_check.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/usable_name.h"

namespace platform {

namespace {

std::string ErrorText(int error) {
  char buffer[256];
  // The GNU variant: the text may or may not be in the buffer.
  return std::string(strerror_r(error, buffer, sizeof buffer));
}

std::string UserName(uid_t uid) {
  std::vector<char> buffer(16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
    return found->pw_name;
  return "uid " + std::to_string(uid);
}

std::string WritableByOthers(const struct statx& st) {
  const bool sticky = (st.stx_mode & S_ISVTX) != 0;
  if (!sticky && (st.stx_mode & S_IWOTH)) return "world-writable";
  if (!sticky && (st.stx_mode & S_IWGRP)) return "group-writable";
  if (st.stx_uid != geteuid() && st.stx_uid != 0) return "owned by " + UserName(st.stx_uid);
  return {};
}

}  // namespace

DirectoryCheck CheckDirectory(const std::string& dir) {
  DirectoryCheck check;
  if (!UsableName(dir)) {
    check.Reason = ErrorText(ENOENT);
    return check;
  }
  struct statx st {};
  if (statx(AT_FDCWD, dir.c_str(), AT_STATX_SYNC_AS_STAT,
            STATX_TYPE | STATX_MODE | STATX_UID, &st) != 0) {
    const int error = errno;
    check.Kind = error == ENOENT || error == ENOTDIR ? DirectoryCheck::kMissing
                                                     : DirectoryCheck::kUnreachable;
    check.Reason = ErrorText(error);
    return check;
  }
  if (!S_ISDIR(st.stx_mode)) {
    check.Kind = DirectoryCheck::kNotDirectory;
    return check;
  }
  check.Kind = DirectoryCheck::kDirectory;
  check.Identity = GetFileIdentity(dir);

  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    check.Readable = false;
    check.ReadReason = ErrorText(errno);
  } else {
    close(fd);
  }
  if (faccessat(AT_FDCWD, dir.c_str(), X_OK, AT_EACCESS) != 0) {
    check.Searchable = false;
    check.SearchReason = ErrorText(errno);
  }
  check.WritableByOthers = WritableByOthers(st);
  return check;
}

}  // namespace platform
