// File-system services on Linux: getdents64 for listings, statx for everything
// else. Nothing here opens a file, so FIFOs and devices cannot block.
#include "platform/filesystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/posix/system_error.h"
#include "platform/posix/local_time.h"
#include "platform/posix/path_at.h"
#include "platform/posix/statx_identity.h"
#include "platform/process.h"
#include "platform/usable_name.h"

namespace platform {

char PathDelimiter() { return '/'; }

std::string_view LongPathPrefix() { return {}; }

bool FileNamesIgnoreCase() { return false; }

bool CommandNamesIgnoreCase() { return false; }

namespace {

constexpr unsigned kInfoMask = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_ATIME | STATX_MTIME |
                               STATX_CTIME | STATX_BTIME;

bool Stat(const std::string& name, bool follow, unsigned mask, struct statx& st) {
  if (!UsableName(name)) return false;
  const int flags = AT_STATX_SYNC_AS_STAT | (follow ? 0 : AT_SYMLINK_NOFOLLOW);
  const posix::PathAt at(name);
  if (!at.Ok()) {
    errno = at.Error();
    return false;
  }
  return statx(at.Dir(), at.Name(), flags, mask, &st) == 0;
}

// open() of a directory by a name of any length; -1 with errno set on failure.
int OpenDir(const std::string& name, int flags) {
  const posix::PathAt at(name);
  if (!at.Ok()) {
    errno = at.Error();
    return -1;
  }
  return openat(at.Dir(), at.Name(), flags | O_DIRECTORY | O_CLOEXEC);
}

bool IsDir(const struct statx& st) { return (st.stx_mask & STATX_TYPE) && S_ISDIR(st.stx_mode); }
bool IsLink(const struct statx& st) { return (st.stx_mask & STATX_TYPE) && S_ISLNK(st.stx_mode); }
bool IsRegular(const struct statx& st) {
  return (st.stx_mask & STATX_TYPE) && S_ISREG(st.stx_mode);
}
bool HasExecuteBit(const struct statx& st) {
  return (st.stx_mask & STATX_MODE) && !IsLink(st) && (st.stx_mode & (S_IXUSR | S_IXGRP | S_IXOTH));
}

// The last component of a path, trailing separators ignored.
std::string_view BaseName(std::string_view name) {
  while (name.size() > 1 && name.back() == '/') name.remove_suffix(1);
  const auto slash = name.rfind('/');
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

bool Hidden(std::string_view name) {
  const std::string_view base = BaseName(name);
  return !base.empty() && base[0] == '.' && base != "." && base != "..";
}

// Attribute bits from the entry's own statx; targetIsDir tells whether it is,
// or leads to, a directory.
std::int32_t AttrsFrom(const struct statx& own, bool targetIsDir, std::string_view name) {
  std::int32_t attrs = 0;
  if (targetIsDir) attrs |= kFileAttrDirectory;
  if (IsLink(own)) attrs |= kFileAttrReparsePoint;
  if (Hidden(name)) attrs |= kFileAttrHidden;
  if ((own.stx_mask & STATX_MODE) && (own.stx_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    attrs |= kFileAttrReadOnly;
  if ((own.stx_attributes_mask & STATX_ATTR_COMPRESSED) &&
      (own.stx_attributes & STATX_ATTR_COMPRESSED))
    attrs |= kFileAttrCompressed;
  if ((own.stx_attributes_mask & STATX_ATTR_ENCRYPTED) &&
      (own.stx_attributes & STATX_ATTR_ENCRYPTED))
    attrs |= kFileAttrEncrypted;
  return attrs == 0 ? kFileAttrNormal : attrs;
}

TDateTime LocalTime(const struct statx_timestamp& ts) {
  return posix::LocalDateTime(static_cast<time_t>(ts.tv_sec),
                              static_cast<int>(ts.tv_nsec / 1'000'000));
}

FileTimes TimesFrom(const struct statx& st) {
  FileTimes times;
  if (st.stx_mask & STATX_ATIME) times.LastAccess = LocalTime(st.stx_atime);
  if (st.stx_mask & STATX_MTIME) times.LastWrite = LocalTime(st.stx_mtime);
  const bool hasBirth = (st.stx_mask & STATX_BTIME) &&
                        (st.stx_btime.tv_sec != 0 || st.stx_btime.tv_nsec != 0);
  if (hasBirth)
    times.Creation = LocalTime(st.stx_btime);
  else if (st.stx_mask & STATX_CTIME)
    times.Creation = LocalTime(st.stx_ctime);
  return times;
}

// Whether name leads to a directory, following symbolic links.
bool LeadsToDir(const std::string& name) {
  struct statx st {};
  return Stat(name, true, STATX_TYPE, st) && IsDir(st);
}

// The directory part of a listing pattern, its separator kept: "dir/*" and
// "dir/name" give "dir/".
std::string PatternDir(const std::string& pattern) {
  const auto slash = pattern.rfind('/');
  return slash == std::string::npos ? std::string() : pattern.substr(0, slash + 1);
}

// The name a single-name pattern asks for ("dir/name" gives "name"); empty
// for a pattern that lists every entry ("dir/*", or "dir/" as it stands).
std::string_view PatternSingleName(const std::string& pattern) {
  const auto slash = pattern.rfind('/');
  const std::string_view last = std::string_view(pattern).substr(
      slash == std::string::npos ? 0 : slash + 1);
  return last == "*" ? std::string_view() : last;
}

}  // namespace

// A listing reads the directory's records straight into a buffer large
// enough for most directories in one call (glibc's readdir reads 32 KiB at a
// time, and /usr/bin takes two of those), and opens the directory with one
// call (opendir adds an fstat of its own).
constexpr std::size_t kListingBufferSize = 64 * 1024;

struct DirectoryListing::State {
  int fd = -1;
  std::unique_ptr<char[]> buffer;
  std::size_t filled = 0;  // bytes of records in buffer
  std::size_t next = 0;    // offset of the next record
  bool atEnd = false;      // the system has no more records (or failed)
  const struct dirent64* current = nullptr;  // the record Advance moved to

  // The single-name form: the entry found (its own statx type), delivered
  // once; no descriptor is opened.
  bool single = false;
  std::string singlePath;  // the pattern itself
  std::string singleName;
  struct statx singleStat {};
  bool singleDelivered = false;

  // The next record's place, refilling the buffer as needed; null at the end.
  const struct dirent64* NextRecord() {
    while (next >= filled) {
      if (atEnd) return nullptr;
      if (!buffer) buffer = std::make_unique_for_overwrite<char[]>(kListingBufferSize);
      const ssize_t n = getdents64(fd, buffer.get(), kListingBufferSize);
      if (n <= 0) {
        atEnd = true;
        return nullptr;
      }
      filled = static_cast<std::size_t>(n);
      next = 0;
    }
    const auto* d = reinterpret_cast<const struct dirent64*>(buffer.get() + next);
    next += d->d_reclen;
    return d;
  }
};

DirectoryListing::DirectoryListing(const std::string& pattern) : state_(new State) {
  const std::string_view single = PatternSingleName(pattern);
  if (!single.empty()) {
    // Asking for the name needs only search permission on the directory.
    state_->single = Stat(pattern, false, STATX_TYPE, state_->singleStat);
    state_->singlePath = pattern;
    state_->singleName.assign(single);
    return;
  }
  const std::string dir = pattern.empty() || pattern.back() == '/' ? pattern : PatternDir(pattern);
  if (!UsableName(dir)) return;
  state_->fd = OpenDir(dir, O_RDONLY | O_NONBLOCK);
}

DirectoryListing::~DirectoryListing() {
  if (state_->fd >= 0) close(state_->fd);
}

bool DirectoryListing::IsOpen() const { return state_->fd >= 0 || state_->single; }

bool DirectoryListing::Advance(std::string_view& name) {
  if (state_->single) {
    if (state_->singleDelivered) return false;
    state_->singleDelivered = true;
    name = state_->singleName;
    return true;
  }
  if (state_->fd < 0) return false;
  const struct dirent64* d = state_->NextRecord();
  // A record without an inode number is a deleted entry: readdir skips those too.
  while (d != nullptr && d->d_ino == 0) d = state_->NextRecord();
  state_->current = d;
  if (d == nullptr) return false;
  name = d->d_name;
  return true;
}

void DirectoryListing::Fill(DirEntry& entry) {
  if (state_->single) {
    if (!state_->singleDelivered) return;
    // The entry's type as a listing record would give it.
    const struct statx& st = state_->singleStat;
    entry.Name = state_->singleName;
    entry.Identified = false;
    entry.Identity.reset();
    entry.KindPending = IsLink(st) || !(st.stx_mask & STATX_TYPE);
    entry.Attrs = IsLink(st) ? kFileAttrReparsePoint : IsDir(st) ? kFileAttrDirectory : 0;
    return;
  }
  const struct dirent64* d = state_->current;
  if (d == nullptr) return;
  entry.Name.assign(d->d_name);
  entry.KindPending = false;
  entry.Identified = false;
  entry.Identity.reset();
  switch (d->d_type) {
    case DT_DIR:
      entry.Attrs = kFileAttrDirectory;
      break;
    case DT_LNK:
      entry.Attrs = kFileAttrReparsePoint;
      entry.KindPending = true;
      break;
    case DT_UNKNOWN:
      entry.Attrs = 0;
      entry.KindPending = true;
      break;
    default:  // regular files, FIFOs, sockets, devices
      entry.Attrs = 0;
      break;
  }
}

bool DirectoryListing::Next(DirEntry& entry) {
  std::string_view name;
  if (!Advance(name)) return false;
  Fill(entry);
  return true;
}

void DirectoryListing::Identify(DirEntry& entry) {
  if (state_->fd < 0 && !state_->single) return;
  const bool mayBeDir = (entry.Attrs & kFileAttrDirectory) != 0 || entry.KindPending;
  if (!mayBeDir || entry.Name == "." || entry.Name == "..") return;
  // The single-name form has no descriptor: its entry is asked by its path.
  // A short name is handed on as it stands.
  const posix::PathAt at(state_->single ? state_->singlePath : entry.Name);
  if (!at.Ok()) return;
  const int fd = state_->single ? at.Dir() : state_->fd;
  const char* name = at.Name();
  if (entry.KindPending && (entry.Attrs & kFileAttrReparsePoint) == 0) {
    // No type from the file system: is it a link of its own?
    struct statx own {};
    if (statx(fd, name, AT_STATX_SYNC_AS_STAT | AT_SYMLINK_NOFOLLOW, STATX_TYPE, &own) != 0)
      return;
    if (!IsLink(own)) {
      entry.KindPending = false;
      entry.Attrs = IsDir(own) ? kFileAttrDirectory : 0;
      if (!IsDir(own)) return;
    } else {
      entry.Attrs = kFileAttrReparsePoint;
    }
  }
  // One look at what the entry leads to: its kind (for a link) and identity.
  struct statx st {};
  entry.Identified = true;
  if (statx(fd, name, AT_STATX_SYNC_AS_STAT, STATX_TYPE | STATX_INO, &st) != 0) {
    entry.KindPending = false;  // a dangling link: no directory
    return;
  }
  if (entry.KindPending) {
    entry.KindPending = false;
    if (IsDir(st)) entry.Attrs |= kFileAttrDirectory;
  }
  entry.Identity = posix::IdentityFrom(st);
}

void ResolveEntryKind(const std::string& pattern, DirEntry& entry) {
  if (!entry.KindPending) return;
  entry.KindPending = false;
  const std::string path = PatternDir(pattern) + entry.Name;
  if ((entry.Attrs & kFileAttrReparsePoint) == 0) {
    // The file system gave no type: one look at the entry itself.
    struct statx st {};
    if (!Stat(path, false, STATX_TYPE, st)) return;
    if (IsDir(st)) {
      entry.Attrs = kFileAttrDirectory;
      return;
    }
    if (!IsLink(st)) return;
    entry.Attrs = kFileAttrReparsePoint;
  }
  if (LeadsToDir(path)) entry.Attrs |= kFileAttrDirectory;
}

bool FileExists(const std::string& name) {
  struct statx st {};
  if (!Stat(name, false, STATX_TYPE, st) || IsDir(st)) return false;
  return !IsLink(st) || !LeadsToDir(name);
}

bool DirectoryExists(const std::string& name) { return LeadsToDir(name); }

bool DirectoryExists(const std::string& name, std::optional<FileIdentity>& identity) {
  identity.reset();
  struct statx st {};
  if (!Stat(name, true, STATX_TYPE | STATX_INO, st) || !IsDir(st)) return false;
  identity = posix::IdentityFrom(st);
  return true;
}

std::string DirectoryUseError(const std::string& dir, bool toList) {
  using posix::SystemErrorText;
  if (!UsableName(dir)) return SystemErrorText(ENOENT);
  struct statx st {};
  if (!Stat(dir, true, STATX_TYPE, st)) return SystemErrorText(errno);
  if (!IsDir(st)) return SystemErrorText(ENOTDIR);
  if (!toList) {
    const posix::PathAt at(dir);
    if (!at.Ok()) return SystemErrorText(at.Error());
    return faccessat(at.Dir(), at.Name(), X_OK, AT_EACCESS) == 0 ? std::string()
                                                                : SystemErrorText(errno);
  }
  const int fd = OpenDir(dir, O_RDONLY | O_NONBLOCK);
  if (fd < 0) return SystemErrorText(errno);
  close(fd);
  return {};
}

std::int32_t GetFileAttrs(const std::string& name) {
  struct statx st {};
  if (!Stat(name, false, STATX_TYPE | STATX_MODE, st)) return -1;
  const bool dir = IsDir(st) || (IsLink(st) && LeadsToDir(name));
  return AttrsFrom(st, dir, name);
}

std::int64_t GetFileSizeNoOpen(const std::string& name) {
  struct statx st {};
  if (!Stat(name, true, STATX_SIZE, st) || !(st.stx_mask & STATX_SIZE)) return -1;
  return static_cast<std::int64_t>(st.stx_size);
}

bool GetEntryTimes(const std::string& name, FileTimes& times) {
  struct statx st {};
  if (!Stat(name, false, kInfoMask, st)) return false;
  times = TimesFrom(st);
  return true;
}

namespace {

constexpr unsigned kTimesMask = STATX_ATIME | STATX_MTIME | STATX_CTIME | STATX_BTIME;

// QueryFileStatus for `path` relative to the directory dirFd (or AT_FDCWD);
// name is the whole name, for the hidden bit. Without withTimes the times
// are neither asked for nor converted.
bool StatusAt(int dirFd, const char* path, const std::string& name, FileStatus& status,
              bool withTimes = true) {
  struct statx own {};
  const unsigned mask = withTimes ? kInfoMask : kInfoMask & ~kTimesMask;
  if (statx(dirFd, path, AT_STATX_SYNC_AS_STAT | AT_SYMLINK_NOFOLLOW, mask, &own) != 0 ||
      IsDir(own))
    return false;
  std::int64_t size = (own.stx_mask & STATX_SIZE) ? static_cast<std::int64_t>(own.stx_size) : -1;
  bool executeBit = HasExecuteBit(own);
  if (IsLink(own)) {
    // The link's own attributes and times; its target's size and mode.
    struct statx target {};
    if (statx(dirFd, path, AT_STATX_SYNC_AS_STAT, STATX_TYPE | STATX_MODE | STATX_SIZE,
              &target) == 0) {
      if (IsDir(target)) return false;
      size = (target.stx_mask & STATX_SIZE) ? static_cast<std::int64_t>(target.stx_size) : -1;
      executeBit = HasExecuteBit(target);
    } else {
      size = -1;
      executeBit = false;
    }
  }
  status.Attrs = AttrsFrom(own, false, name);
  status.Size = size;
  status.HasTimes = withTimes;
  status.Times = withTimes ? TimesFrom(own) : FileTimes{};
  status.ExecuteBit = executeBit;
  return true;
}

// StatusAt for a whole name of any length.
bool StatusOf(const std::string& name, FileStatus& status, bool withTimes = true) {
  const posix::PathAt at(name);
  return at.Ok() && StatusAt(at.Dir(), at.Name(), name, status, withTimes);
}

}  // namespace

bool QueryFileStatus(const std::string& name, FileStatus& status) {
  return UsableName(name) && StatusOf(name, status);
}

struct FileStatusReader::State {
  std::string dir;  // the directory part of the last name, separator included
  int dirFd = -1;   // a handle to dir, opened for its second name
  ~State() {
    if (dirFd >= 0) close(dirFd);
  }
};

FileStatusReader::FileStatusReader() : state_(new State) {}

FileStatusReader::~FileStatusReader() = default;

bool FileStatusReader::Query(const std::string& name, FileStatus& status, bool withTimes) {
  if (!UsableName(name)) return false;
  const auto slash = name.rfind('/');
  // Names without a directory part, or ending in a separator, go the long way.
  if (slash == std::string::npos || slash + 1 == name.size())
    return StatusOf(name, status, withTimes);
  const std::string_view dir(name.data(), slash + 1);
  if (dir != state_->dir) {
    // A directory's first name is looked up by its whole path: a handle pays
    // for itself only once a second name shares it.
    if (state_->dirFd >= 0) close(state_->dirFd);
    state_->dirFd = -1;
    state_->dir.assign(dir);
    return StatusOf(name, status, withTimes);
  }
  if (state_->dirFd < 0) state_->dirFd = OpenDir(state_->dir, O_PATH);
  if (state_->dirFd < 0) return StatusOf(name, status, withTimes);
  return StatusAt(state_->dirFd, name.c_str() + slash + 1, name, status, withTimes);
}

bool MayExecute(const std::string& name) {
  struct statx st {};
  if (!Stat(name, true, STATX_TYPE, st) || !IsRegular(st)) return false;
  const posix::PathAt at(name);
  return at.Ok() && faccessat(at.Dir(), at.Name(), X_OK, AT_EACCESS) == 0;
}

std::string ExpandFileName(const std::string& name) {
  if (name.empty()) return {};
  std::string full = name;
  if (name[0] != '/') {
    std::string cwd = GetCurrentDir();
    if (cwd.empty()) return name;
    full = cwd + '/' + name;
  }
  // Fold "." and ".." and repeated separators, without resolving links.
  std::vector<std::string_view> parts;
  std::string_view rest = full;
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string out;
  for (const auto part : parts) {
    out += '/';
    out += part;
  }
  if (out.empty()) return "/";
  // A trailing separator stays, as GetFullPathNameW keeps it.
  if (name.back() == '/') out += '/';
  return out;
}

}  // namespace platform
