#include "platform/file_io.h"

#include <windows.h>

#include "platform/usable_name.h"
#include "platform/windows/long_path.h"
#include "platform/windows/wide_string.h"

namespace platform {
namespace {

// ReadFile and WriteFile take 32-bit counts; stay well inside them.
constexpr std::size_t kMaxTransfer = 0x40000000;

HANDLE ToHandle(FileHandle handle) { return reinterpret_cast<HANDLE>(handle); }
FileHandle FromHandle(HANDLE handle) { return reinterpret_cast<FileHandle>(handle); }

DWORD ShareFlags(unsigned share) {
  DWORD flags = 0;
  if (share & kShareRead) flags |= FILE_SHARE_READ;
  if (share & kShareWrite) flags |= FILE_SHARE_WRITE;
  if (share & kShareDelete) flags |= FILE_SHARE_DELETE;
  return flags;
}

FileHandle Open(const std::string& name, DWORD access, unsigned share, DWORD disposition) {
  if (!UsableName(name)) return kInvalidFileHandle;
  const std::wstring wide = win::LongPathForm(name);
  HANDLE handle = CreateFileW(wide.c_str(), access, ShareFlags(share), nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  return handle == INVALID_HANDLE_VALUE ? kInvalidFileHandle : FromHandle(handle);
}

}  // namespace

FileHandle FileOpen(const std::string& name, unsigned access, unsigned share) {
  DWORD desired = 0;
  if (access & kAccessRead) desired |= GENERIC_READ;
  if (access & kAccessWrite) desired |= GENERIC_WRITE;
  return Open(name, desired, share, OPEN_EXISTING);
}

FileHandle FileCreate(const std::string& name, unsigned share) {
  return Open(name, GENERIC_READ | GENERIC_WRITE, share, CREATE_ALWAYS);
}

void FileClose(FileHandle handle) {
  if (handle != kInvalidFileHandle) CloseHandle(ToHandle(handle));
}

std::int64_t FileRead(FileHandle handle, void* buffer, std::size_t count) {
  if (count > kMaxTransfer) count = kMaxTransfer;
  DWORD done = 0;
  if (!ReadFile(ToHandle(handle), buffer, static_cast<DWORD>(count), &done, nullptr)) return -1;
  return done;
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

bool FileSetEnd(FileHandle handle) { return SetEndOfFile(ToHandle(handle)) != 0; }

std::int64_t FileGetSize(FileHandle handle) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(ToHandle(handle), &size)) return -1;
  return size.QuadPart;
}

bool FileIsRegular(FileHandle handle) {
  if (handle == kInvalidFileHandle || GetFileType(ToHandle(handle)) != FILE_TYPE_DISK) return false;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(ToHandle(handle), &info)) return false;
  return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool NameIsRegularFile(const std::string& name) {
  if (!UsableName(name)) return false;
  const DWORD attrs = GetFileAttributesW(win::LongPathForm(name).c_str());
  return attrs != INVALID_FILE_ATTRIBUTES &&
         (attrs & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

}  // namespace platform

namespace platform {

std::int64_t FileReadAt(FileHandle handle, std::uint64_t offset, void* buffer, std::size_t count) {
  if (count > kMaxTransfer) count = kMaxTransfer;
  // A handle opened for synchronous use reads at the offset given here.
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD done = 0;
  if (!ReadFile(ToHandle(handle), buffer, static_cast<DWORD>(count), &done, &at)) {
    return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
  }
  return done;
}

}  // namespace platform
