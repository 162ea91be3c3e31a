#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/posix/path_at.h"
#include "platform/posix/system_error.h"
#include "platform/usable_name.h"

namespace platform {
namespace {

// Larger transfers are split by the kernel anyway; keep within ssize_t.
constexpr std::size_t kMaxTransfer = 0x7ffff000;

using posix::SetReason;

int ToFd(FileHandle handle) { return static_cast<int>(handle); }

// What open() says of a name no system call may see: an empty one names
// nothing, and one with a NUL would name another file.
bool CheckName(const std::string& name, std::string* reason) {
  if (UsableName(name)) return true;
  SetReason(reason, name.empty() ? ENOENT : EINVAL);
  return false;
}

// A system call repeated while a signal interrupts it; its own result otherwise.
template <typename Call>
auto RetryInterrupted(Call call) {
  decltype(call()) rc;
  do {
    rc = call();
  } while (rc < 0 && errno == EINTR);
  return rc;
}

using posix::OpenAt;

// Opens without waiting for a FIFO's peer, then gives ordinary files their
// normal blocking reads back; other kinds stay non-blocking so that a read
// never waits for data that may not come. So does an ordinary file opened for
// reading that reports no size: kernel files that wait for data (/proc/kmsg,
// trace pipes) are of that kind, and the files with data to give ignore it.
FileHandle OpenNonBlocking(const std::string& name, int flags, mode_t mode, std::string* reason) {
  const int fd = RetryInterrupted(
      [&] { return OpenAt(name, flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode); });
  if (fd < 0) {
    SetReason(reason, errno);
    return kInvalidFileHandle;
  }
  struct stat st;
  // The status flags are those just given (F_SETFL leaves the access mode
  // alone), so they need no asking: one system call less for every file read.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_size > 0 || flags != O_RDONLY))
    ::fcntl(fd, F_SETFL, flags);
  return fd;
}

}  // namespace

FileHandle FileOpen(const std::string& name, unsigned access, unsigned /*share*/,
                    std::string* reason) {
  if (!CheckName(name, reason)) return kInvalidFileHandle;
  // Linux has no mandatory sharing modes; the share argument has no effect.
  if ((access & (kAccessRead | kAccessWrite)) == 0) {
    // A handle for queries only: O_PATH does not open the file's data at all.
    const int fd = posix::OpenAt(name, O_PATH | O_CLOEXEC);
    if (fd < 0) SetReason(reason, errno);
    return fd < 0 ? kInvalidFileHandle : fd;
  }
  int flags = O_RDONLY;
  if ((access & kAccessRead) && (access & kAccessWrite))
    flags = O_RDWR;
  else if (access & kAccessWrite)
    flags = O_WRONLY;
  const FileHandle handle = OpenNonBlocking(name, flags, 0, reason);
  // A hint only: its failure leaves an ordinary open file.
  if (handle != kInvalidFileHandle && (access & kAccessSequential))
    ::posix_fadvise(ToFd(handle), 0, 0, POSIX_FADV_SEQUENTIAL);
  return handle;
}

FileHandle FileCreate(const std::string& name, unsigned /*share*/, std::string* reason) {
  if (!CheckName(name, reason)) return kInvalidFileHandle;
  return OpenNonBlocking(name, O_RDWR | O_CREAT | O_TRUNC, 0666, reason);
}

void FileClose(FileHandle handle) {
  if (handle != kInvalidFileHandle) ::close(ToFd(handle));
}

std::int64_t FileRead(FileHandle handle, void* buffer, std::size_t count, std::string* reason) {
  const ssize_t done = RetryInterrupted(
      [&] { return ::read(ToFd(handle), buffer, std::min(count, kMaxTransfer)); });
  if (done < 0) SetReason(reason, errno);
  return done;
}

std::int64_t FileReadAt(FileHandle handle, std::uint64_t offset, void* buffer, std::size_t count) {
  return RetryInterrupted([&] {
    return ::pread(ToFd(handle), buffer, std::min(count, kMaxTransfer), static_cast<off_t>(offset));
  });
}

std::int64_t FileWrite(FileHandle handle, const void* buffer, std::size_t count) {
  return RetryInterrupted(
      [&] { return ::write(ToFd(handle), buffer, std::min(count, kMaxTransfer)); });
}

std::int64_t FileSeek(FileHandle handle, std::int64_t distance, int origin) {
  int whence;
  switch (origin) {
    case kFromBeginning:
      whence = SEEK_SET;
      break;
    case kFromCurrent:
      whence = SEEK_CUR;
      break;
    case kFromEnd:
      whence = SEEK_END;
      break;
    default:
      return -1;
  }
  const off_t pos = ::lseek(ToFd(handle), static_cast<off_t>(distance), whence);
  return pos < 0 ? -1 : static_cast<std::int64_t>(pos);
}

bool FileSetEnd(FileHandle handle) {
  const off_t pos = ::lseek(ToFd(handle), 0, SEEK_CUR);
  if (pos < 0) return false;
  return RetryInterrupted([&] { return ::ftruncate(ToFd(handle), pos); }) == 0;
}

std::int64_t FileGetSize(FileHandle handle) {
  struct stat st;
  if (::fstat(ToFd(handle), &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

namespace {

// The answer of both kind checks, from a stat call's result.
bool RegularByStat(int rc, const struct stat& st, std::string* reason) {
  if (rc != 0) {
    SetReason(reason, errno);
    return false;
  }
  if (S_ISREG(st.st_mode)) return true;
  if (reason != nullptr) *reason = kNotRegularFileReason;
  return false;
}

}  // namespace

bool FileIsRegular(FileHandle handle, std::string* reason) {
  struct stat st;
  if (handle == kInvalidFileHandle) {
    SetReason(reason, EBADF);
    return false;
  }
  const int rc = ::fstat(ToFd(handle), &st);
  return RegularByStat(rc, st, reason);
}

bool NameIsRegularFile(const std::string& name, std::string* reason) {
  if (!CheckName(name, reason)) return false;
  struct stat st;
  const posix::PathAt at(name);
  if (!at.Ok()) errno = at.Error();
  const int rc = at.Ok() ? ::fstatat(at.Dir(), at.Name(), &st, 0) : -1;
  return RegularByStat(rc, st, reason);
}

}  // namespace platform
