#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/usable_name.h"

namespace platform {
namespace {

// Larger transfers are split by the kernel anyway; keep within ssize_t.
constexpr std::size_t kMaxTransfer = 0x7ffff000;

int ToFd(FileHandle handle) { return static_cast<int>(handle); }

// A system call repeated while a signal interrupts it; its own result otherwise.
template <typename Call>
auto RetryInterrupted(Call call) {
  decltype(call()) rc;
  do {
    rc = call();
  } while (rc < 0 && errno == EINTR);
  return rc;
}

// Opens without waiting for a FIFO's peer, then gives ordinary files their
// normal blocking reads back; other kinds stay non-blocking so that a read
// never waits for data that may not come.
FileHandle OpenNonBlocking(const std::string& name, int flags, mode_t mode) {
  const int fd = RetryInterrupted(
      [&] { return ::open(name.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode); });
  if (fd < 0) return kInvalidFileHandle;
  struct stat st;
  // The status flags are those just given (F_SETFL leaves the access mode
  // alone), so they need no asking: one system call less for every file read.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) ::fcntl(fd, F_SETFL, flags);
  return fd;
}

}  // namespace

FileHandle FileOpen(const std::string& name, unsigned access, unsigned /*share*/) {
  if (!UsableName(name)) return kInvalidFileHandle;
  // Linux has no mandatory sharing modes; the share argument has no effect.
  if (access == kAccessNone) {
    // A handle for queries only: O_PATH does not open the file's data at all.
    const int fd = ::open(name.c_str(), O_PATH | O_CLOEXEC);
    return fd < 0 ? kInvalidFileHandle : fd;
  }
  int flags = O_RDONLY;
  if ((access & kAccessRead) && (access & kAccessWrite))
    flags = O_RDWR;
  else if (access & kAccessWrite)
    flags = O_WRONLY;
  return OpenNonBlocking(name, flags, 0);
}

FileHandle FileCreate(const std::string& name, unsigned /*share*/) {
  if (!UsableName(name)) return kInvalidFileHandle;
  return OpenNonBlocking(name, O_RDWR | O_CREAT | O_TRUNC, 0666);
}

void FileClose(FileHandle handle) {
  if (handle != kInvalidFileHandle) ::close(ToFd(handle));
}

std::int64_t FileRead(FileHandle handle, void* buffer, std::size_t count) {
  return RetryInterrupted(
      [&] { return ::read(ToFd(handle), buffer, std::min(count, kMaxTransfer)); });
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

bool FileIsRegular(FileHandle handle) {
  struct stat st;
  return handle != kInvalidFileHandle && ::fstat(ToFd(handle), &st) == 0 && S_ISREG(st.st_mode);
}

bool NameIsRegularFile(const std::string& name) {
  struct stat st;
  return UsableName(name) && ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace platform
