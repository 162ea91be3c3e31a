#include "platform/whole_file.h"

#include <windows.h>

#include "platform/usable_name.h"
#include "platform/windows/long_path.h"
#include "platform/windows/system_error.h"

namespace platform {

namespace {

// Reads the handle to its end; a pipe whose writer has closed ends it too.
bool ReadToEnd(HANDLE handle, std::string& bytes, std::string& reason) {
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(handle, buffer, sizeof buffer, &got, nullptr)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return true;
      reason = win::SystemErrorText(error);
      return false;
    }
    if (got == 0) return true;
    bytes.append(buffer, got);
  }
}

HANDLE OpenForReading(const std::string& name) {
  return ::CreateFileW(win::LongPathForm(name).c_str(), GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A directory cannot be opened for its data; say so (in the words Linux
// has for it) rather than "Access is denied", which the open would give.
std::string DirectoryProblem(const std::string& name) {
  const DWORD attrs = ::GetFileAttributesW(win::LongPathForm(name).c_str());
  if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY))
    return "Is a directory";
  return {};
}

}  // namespace

bool ReadWholeFile(const std::string& name, std::string& bytes, std::string& reason) {
  if (!UsableName(name)) {
    reason = win::SystemErrorText(ERROR_FILE_NOT_FOUND);
    return false;
  }
  reason = DirectoryProblem(name);
  if (!reason.empty()) return false;
  const HANDLE handle = OpenForReading(name);
  if (handle == INVALID_HANDLE_VALUE) {
    reason = win::SystemErrorText(::GetLastError());
    return false;
  }
  // A file's size is known ahead: its bytes are read into place, not copied
  // over as the text grows.
  LARGE_INTEGER size;
  if (::GetFileSizeEx(handle, &size) && size.QuadPart > 0)
    bytes.reserve(bytes.size() + static_cast<std::size_t>(size.QuadPart) + 1);
  const bool read = ReadToEnd(handle, bytes, reason);
  ::CloseHandle(handle);
  return read;
}

bool ReadStdIn(std::string& bytes, std::string& reason) {
  const HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
  if (in == nullptr || in == INVALID_HANDLE_VALUE) {
    reason = win::SystemErrorText(ERROR_INVALID_HANDLE);
    return false;
  }
  return ReadToEnd(in, bytes, reason);
}

std::string FileReadProblem(const std::string& name) {
  if (!UsableName(name)) return win::SystemErrorText(ERROR_FILE_NOT_FOUND);
  std::string problem = DirectoryProblem(name);
  if (!problem.empty()) return problem;
  const HANDLE handle = OpenForReading(name);
  if (handle == INVALID_HANDLE_VALUE) return win::SystemErrorText(::GetLastError());
  if (::GetFileType(handle) != FILE_TYPE_DISK) problem = "not a regular file";
  ::CloseHandle(handle);
  return problem;
}

}  // namespace platform
