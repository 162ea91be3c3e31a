/*
 * Converts names to the form the system calls take and resolves a name to its final path.
 * LongPathForm rewrites full drive paths and passes others through; RealPath opens a name in that
 * form and strips the long prefix from the answer.
 */
#include "platform/windows/long_path.h"

#include <windows.h>

#include <vector>

#include "platform/path_parts.h"
#include "platform/windows/wide_string.h"

namespace platform::win {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsFullDrivePath(std::string_view name) {
  // A name shorter than three characters yields '\0', which fails the letter test before name[1]
  // and name[2] are read.
  const char d = name.size() >= 3 ? name[0] : '\0';
  return ((d >= 'A' && d <= 'Z') || (d >= 'a' && d <= 'z')) && name[1] == ':' &&
         IsSeparator(name[2]);
}

}  // namespace

std::wstring LongPathForm(std::string_view name) {
  if (!IsFullDrivePath(name)) return ToWide(name);
  const std::vector<std::string_view> parts =
      FoldPathParts(name.substr(3), true, IsSeparator).Names;
  std::string out = "\\\\?\\";
  out += name.substr(0, 2);
  out += '\\';
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += '\\';
    out += parts[i];
  }
  // A trailing separator stays: "C:\dir\" names the directory as "C:\dir" does.
  if (IsSeparator(name.back()) && !parts.empty()) out += '\\';
  return ToWide(out);
}

std::string RealPath(const std::string& name) {
  HANDLE h = CreateFileW(win::LongPathForm(name).c_str(), 0,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  std::wstring buffer(MAX_PATH, L'\0');
  DWORD n = GetFinalPathNameByHandleW(h, buffer.data(), static_cast<DWORD>(buffer.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  // When the buffer is too small, n is the size needed; on success it is the length without the
  // terminator, hence smaller than the buffer.
  if (n >= buffer.size()) {
    buffer.assign(n + 1, L'\0');
    n = GetFinalPathNameByHandleW(h, buffer.data(), static_cast<DWORD>(buffer.size()),
                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  }
  CloseHandle(h);
  if (n == 0 || n >= buffer.size()) return {};
  buffer.resize(n);
  std::string path = win::FromWide(buffer);
  // "\\?\UNC\server\share" loses its first 8 characters and becomes "\\server\share". This test
  // precedes the shorter prefix, which would match too and leave "UNC\server\share".
  if (path.rfind("\\\\?\\UNC\\", 0) == 0) return "\\\\" + path.substr(8);
  if (path.rfind("\\\\?\\", 0) == 0) return path.substr(4);
  return path;
}

}  // namespace platform::win
