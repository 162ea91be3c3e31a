/*
 * Opens, reads, writes, seeks and classifies files through Win32 handles, which callers hold as an
 * opaque FileHandle. FileOpen and FileCreate share one path that checks the name, converts it to
 * the long form and turns a failure into kInvalidFileHandle plus the system's error text. The
 * transfer and seek calls then work on that handle and report failure as -1, until FileClose
 * releases it. Two checks tell a regular file from a directory or device, one by handle and one by
 * name.
 */
#include "platform/file_io.h"

#include <windows.h>

#include "platform/usable_name.h"
#include "platform/windows/long_path.h"
#include "platform/windows/system_error.h"
#include "platform/windows/wide_string.h"

namespace platform {
namespace {

// ReadFile and WriteFile take 32-bit counts; stay well inside them.
constexpr std::size_t kMaxTransfer = 0x40000000;

HANDLE ToHandle(FileHandle handle) { return reinterpret_cast<HANDLE>(handle); }
FileHandle FromHandle(HANDLE handle) { return reinterpret_cast<FileHandle>(handle); }

// A null reason means the caller wants no text, and none is built.
void SetReason(std::string* reason, DWORD error) {
  if (reason != nullptr) *reason = win::SystemErrorText(error);
}

// An empty name, or one with a NUL that would name another file, reaches no
// system call; the system's words for a name it cannot use are given.
bool CheckName(const std::string& name, std::string* reason) {
  if (UsableName(name)) return true;
  SetReason(reason, ERROR_INVALID_NAME);
  return false;
}

DWORD ShareFlags(unsigned share) {
  DWORD flags = 0;
  if (share & kShareRead) flags |= FILE_SHARE_READ;
  if (share & kShareWrite) flags |= FILE_SHARE_WRITE;
  if (share & kShareDelete) flags |= FILE_SHARE_DELETE;
  return flags;
}

FileHandle Open(const std::string& name, DWORD access, unsigned share, DWORD disposition,
                DWORD attributes, std::string* reason) {
  if (!CheckName(name, reason)) return kInvalidFileHandle;
  const std::wstring wide = win::LongPathForm(name);
  HANDLE handle = CreateFileW(wide.c_str(), access, ShareFlags(share), nullptr, disposition,
                              attributes, nullptr);
  if (handle != INVALID_HANDLE_VALUE) return FromHandle(handle);
  SetReason(reason, GetLastError());
  return kInvalidFileHandle;
}

}  // namespace

FileHandle FileOpen(const std::string& name, unsigned access, unsigned share,
                    std::string* reason) {
  // With neither access bit set, desired stays 0, which opens the file for its metadata but not
  // its data.
  DWORD desired = 0;
  if (access & kAccessRead) desired |= GENERIC_READ;
  if (access & kAccessWrite) desired |= GENERIC_WRITE;
  const DWORD attributes = FILE_ATTRIBUTE_NORMAL |
                           ((access & kAccessSequential) ? FILE_FLAG_SEQUENTIAL_SCAN : 0);
  return Open(name, desired, share, OPEN_EXISTING, attributes, reason);
}

// CREATE_ALWAYS empties a file that already exists, so its old content is gone once this succeeds.
FileHandle FileCreate(const std::string& name, unsigned share, std::string* reason) {
  return Open(name, GENERIC_READ | GENERIC_WRITE, share, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
              reason);
}

void FileClose(FileHandle handle) {
  if (handle != kInvalidFileHandle) CloseHandle(ToHandle(handle));
}

// One call moves at most 1 GiB, so a 3 GiB request needs at least three; callers go on from the
// returned count. At the end of a file the result is 0, not -1.
std::int64_t FileRead(FileHandle handle, void* buffer, std::size_t count, std::string* reason) {
  if (count > kMaxTransfer) count = kMaxTransfer;
  DWORD done = 0;
  if (ReadFile(ToHandle(handle), buffer, static_cast<DWORD>(count), &done, nullptr)) return done;
  SetReason(reason, GetLastError());
  return -1;
}

std::int64_t FileWrite(FileHandle handle, const void* buffer, std::size_t count) {
  if (count > kMaxTransfer) count = kMaxTransfer;
  DWORD done = 0;
  if (!WriteFile(ToHandle(handle), buffer, static_cast<DWORD>(count), &done, nullptr)) return -1;
  return done;
}

std::int64_t FileSeek(FileHandle handle, std::int64_t distance, int origin) {
  DWORD method;
  switch (origin) {
    case kFromBeginning:
      method = FILE_BEGIN;
      break;
    case kFromCurrent:
      method = FILE_CURRENT;
      break;
    case kFromEnd:
      method = FILE_END;
      break;
    default:
      return -1;
  }
  LARGE_INTEGER move;
  move.QuadPart = distance;
  LARGE_INTEGER now;
  if (!SetFilePointerEx(ToHandle(handle), move, &now, method)) return -1;
  return now.QuadPart;
}

// The file is cut or extended to the handle's current position, so FileSeek to the wanted length
// comes first.
bool FileSetEnd(FileHandle handle) { return SetEndOfFile(ToHandle(handle)) != 0; }

std::int64_t FileGetSize(FileHandle handle) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(ToHandle(handle), &size)) return -1;
  return size.QuadPart;
}

namespace {

bool NotRegular(std::string* reason) {
  if (reason != nullptr) *reason = kNotRegularFileReason;
  return false;
}

}  // namespace

bool FileIsRegular(FileHandle handle, std::string* reason) {
  if (handle == kInvalidFileHandle) {
    SetReason(reason, ERROR_INVALID_HANDLE);
    return false;
  }
  // Pipes and consoles stop here. A directory opened as a handle also has the disk type, so its
  // attributes are checked below.
  if (GetFileType(ToHandle(handle)) != FILE_TYPE_DISK) return NotRegular(reason);
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(ToHandle(handle), &info)) {
    SetReason(reason, GetLastError());
    return false;
  }
  return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || NotRegular(reason);
}

bool NameIsRegularFile(const std::string& name, std::string* reason) {
  if (!CheckName(name, reason)) return false;
  const DWORD attrs = GetFileAttributesW(win::LongPathForm(name).c_str());
  if (attrs == INVALID_FILE_ATTRIBUTES) {
    SetReason(reason, GetLastError());
    return false;
  }
  return (attrs & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0 || NotRegular(reason);
}

}  // namespace platform

namespace platform {

std::int64_t FileReadAt(FileHandle handle, std::uint64_t offset, void* buffer, std::size_t count) {
  if (count > kMaxTransfer) count = kMaxTransfer;
  // A handle opened for synchronous use reads at the offset given here.
  OVERLAPPED at = {};
  // The offset travels as two 32-bit halves: 0x100000005 gives Offset 5 and OffsetHigh 1. On a
  // synchronous handle the read also moves the file position, so a following FileRead continues
  // after these bytes.
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD done = 0;
  if (!ReadFile(ToHandle(handle), buffer, static_cast<DWORD>(count), &done, &at)) {
    // With an OVERLAPPED, a read that starts at the end fails with ERROR_HANDLE_EOF instead of
    // succeeding with no bytes; 0 keeps the result like FileRead's.
    return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
  }
  return done;
}

}  // namespace platform
