// Directory checks on Linux: statx for the kind, the mode and the owners, an
// open for listing, the effective user's access check for searching.
#include "platform/dir_check.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/posix/system_error.h"
#include "platform/process.h"
#include "platform/usable_name.h"

namespace platform {

namespace {

using posix::SystemErrorText;

std::string UserName(uid_t uid) {
  std::vector<char> buffer(16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
    return found->pw_name;
  return "uid " + std::to_string(uid);
}

// This user and root: whom a directory may belong to without a risk.
bool IsOwnOrRoot(uid_t uid) { return uid == 0 || uid == geteuid(); }

// The group's name, or nothing when only this user and root are in it: a
// group named after one of them whose member list holds nobody else, as the
// user's own group is on systems that give every user one (and so make
// ~/bin group-writable).
std::optional<std::string> OtherUsersGroup(gid_t gid) {
  std::vector<char> buffer(65536);
  struct group entry {};
  struct group* found = nullptr;
  if (getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
    return "gid " + std::to_string(gid);
  const std::string self = UserName(geteuid());
  const std::string name = found->gr_name;
  if (name != self && name != "root") return name;
  for (char** member = found->gr_mem; *member != nullptr; ++member)
    if (*member != self && std::strcmp(*member, "root") != 0) return name;
  return std::nullopt;
}

DirWriters WritersOf(const struct statx& st) {
  DirWriters writers;
  if (st.stx_mode & S_IWGRP) {
    if (const auto group = OtherUsersGroup(st.stx_gid))
      writers.FileAdders.push_back("group " + *group);
  }
  if (st.stx_mode & S_IWOTH) writers.FileAdders.push_back("others");
  writers.DirAdders = writers.FileAdders;
  writers.KeepsOthersEntries = (st.stx_mode & S_ISVTX) != 0;
  if (!IsOwnOrRoot(st.stx_uid)) writers.OtherOwner = UserName(st.stx_uid);
  return writers;
}

constexpr unsigned kStatxFields = STATX_TYPE | STATX_MODE | STATX_UID | STATX_GID;

PathStep StepAt(const std::string& path) {
  PathStep step;
  step.Path = path;
  struct statx entry {};
  if (statx(AT_FDCWD, path.c_str(), AT_STATX_SYNC_AS_STAT | AT_SYMLINK_NOFOLLOW, kStatxFields,
            &entry) != 0) {
    step.Kind = errno == ENOENT ? PathStep::kMissing : PathStep::kOther;
    return step;
  }
  if (!IsOwnOrRoot(entry.stx_uid)) step.EntryOtherOwner = UserName(entry.stx_uid);
  struct statx target = entry;
  if (S_ISLNK(entry.stx_mode) &&
      statx(AT_FDCWD, path.c_str(), AT_STATX_SYNC_AS_STAT, kStatxFields, &target) != 0) {
    // A dangling link is an entry all the same: its owner decides where it leads.
    step.Kind = PathStep::kOther;
    return step;
  }
  if (!S_ISDIR(target.stx_mode)) {
    step.Kind = PathStep::kOther;
    return step;
  }
  step.Kind = PathStep::kDirectory;
  step.Writers = WritersOf(target);
  return step;
}

// The steps of an absolute path as spelt. It stops before a "..": what that
// leads to depends on the links before it, and the real path's way covers it.
std::vector<PathStep> StepsAlong(const std::string& path) {
  std::vector<PathStep> steps{StepAt("/")};
  std::string prefix;
  std::size_t start = 0;
  while (start < path.size() && steps.back().Kind == PathStep::kDirectory) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") break;
    prefix += "/" + part;
    steps.push_back(StepAt(prefix));
  }
  return steps;
}

}  // namespace

DirectoryCheck CheckDirectory(const std::string& dir) {
  DirectoryCheck check;
  if (!UsableName(dir)) {
    check.Reason = SystemErrorText(ENOENT);
    return check;
  }
  struct statx st {};
  if (statx(AT_FDCWD, dir.c_str(), AT_STATX_SYNC_AS_STAT, kStatxFields, &st) != 0) {
    const int error = errno;
    check.Kind = error == ENOENT || error == ENOTDIR ? DirectoryCheck::kMissing
                                                     : DirectoryCheck::kUnreachable;
    check.Reason = SystemErrorText(error);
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
    check.ReadReason = SystemErrorText(errno);
  } else {
    close(fd);
  }
  check.OwnedBySystem = st.stx_uid == 0;
  check.AddableByUser =
      geteuid() != 0 && faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
  if (faccessat(AT_FDCWD, dir.c_str(), X_OK, AT_EACCESS) != 0) {
    check.Searchable = false;
    check.SearchReason = SystemErrorText(errno);
  }
  check.Writers = WritersOf(st);
  return check;
}

std::vector<std::vector<PathStep>> LookupWays(const std::string& dir) {
  std::vector<std::vector<PathStep>> ways;
  if (!UsableName(dir) || dir.empty()) return ways;
  const std::string spelt = dir[0] == '/' ? dir : GetCurrentDir() + "/" + dir;
  ways.push_back(StepsAlong(spelt));
  const std::unique_ptr<char, decltype(&free)> real(realpath(spelt.c_str(), nullptr), &free);
  // Links or a ".." on the way: the real path is another way through other directories.
  if (real && ways[0].back().Path != real.get()) ways.push_back(StepsAlong(real.get()));
  return ways;
}

}  // namespace platform
