// Symbolic links and reparse points on Windows: the reparse data read with
// FSCTL_GET_REPARSE_POINT through a handle opened on the point itself.
#include "platform/links.h"

#include <windows.h>
#include <winioctl.h>

#include <cstring>

#include "platform/usable_name.h"
#include "platform/windows/long_path.h"
#include "platform/windows/system_error.h"
#include "platform/windows/wide_string.h"

namespace platform {

namespace {

constexpr DWORD kTagSymlink = 0xA000000C;      // IO_REPARSE_TAG_SYMLINK
constexpr DWORD kTagMountPoint = 0xA0000003;   // IO_REPARSE_TAG_MOUNT_POINT
constexpr DWORD kSymlinkFlagRelative = 0x1;    // SYMLINK_FLAG_RELATIVE
// A buffer of this size holds the largest reparse data the system allows, so one call is enough.
constexpr std::size_t kMaxReparseData = 16 * 1024;  // MAXIMUM_REPARSE_DATA_BUFFER_SIZE

// Copies the bytes because the offset need not be aligned for a direct read. There is no bounds
// check here: the caller makes sure that at + 4 lies within data.
std::uint32_t Read32(const std::string& data, std::size_t at) {
  std::uint32_t v = 0;
  std::memcpy(&v, data.data() + at, sizeof v);
  return v;
}

std::uint16_t Read16(const std::string& data, std::size_t at) {
  std::uint16_t v = 0;
  std::memcpy(&v, data.data() + at, sizeof v);
  return v;
}

// Both at and bytes count bytes, not characters, as the offsets and lengths in reparse data do.
std::wstring WideAt(const std::string& data, std::size_t at, std::size_t bytes) {
  std::wstring text(bytes / sizeof(wchar_t), L'\0');
  if (at + bytes <= data.size() && !text.empty())
    std::memcpy(text.data(), data.data() + at, text.size() * sizeof(wchar_t));
  return text;
}

// The name a link or junction shows: its print name, else its substitute name
// without the NT prefix "\??\".
bool TargetFromReparseData(const std::string& data, std::string& target) {
  // The tag and the four name fields read below end at byte 16.
  if (data.size() < 16) return false;
  const DWORD tag = Read32(data, 0);
  if (tag != kTagSymlink && tag != kTagMountPoint) return false;
  // A symbolic link has a 4-byte flags field at byte 16, so its names start at 20; a junction has
  // none and they start at 16. A link's print name with offset 0 and length 12 is thus six
  // characters from byte 20.
  const std::size_t buffer = tag == kTagSymlink ? 20 : 16;
  const std::uint16_t subOffset = Read16(data, 8), subLength = Read16(data, 10);
  const std::uint16_t printOffset = Read16(data, 12), printLength = Read16(data, 14);
  std::wstring name = WideAt(data, buffer + printOffset, printLength);
  if (name.empty()) {
    name = WideAt(data, buffer + subOffset, subLength);
    const bool relative = tag == kTagSymlink && data.size() >= 20 &&
                          (Read32(data, 16) & kSymlinkFlagRelative) != 0;
    if (!relative && name.rfind(L"\\??\\", 0) == 0) name.erase(0, 4);
  }
  target = win::FromWide(name);
  return !target.empty();
}

}  // namespace

// True for junctions as well as symbolic links. Reparse points with other tags give false, and the
// attribute test spares ordinary files the opening of a handle.
bool IsSymbolicLink(const std::string& name) {
  if (!UsableName(name)) return false;
  const DWORD attrs = GetFileAttributesW(win::LongPathForm(name).c_str());
  if (attrs == INVALID_FILE_ATTRIBUTES || (attrs & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return false;
  std::string data, reason, target;
  return ReadReparseData(name, data, reason) && TargetFromReparseData(data, target);
}

std::string FinalLinkTarget(const std::string& name) {
  if (!IsSymbolicLink(name)) return {};
  std::string real = win::RealPath(name);
  // RealPath has to open the target, so it comes back empty for a link whose target is missing.
  // The stored target is returned then, one step along and possibly relative.
  if (!real.empty()) return real;
  std::string target, reason;
  return ReadLinkTarget(name, target, reason) ? target : std::string();
}

bool ReadReparseData(const std::string& name, std::string& data, std::string& reason) {
  data.clear();
  if (!UsableName(name)) {
    reason = win::SystemErrorText(ERROR_INVALID_NAME);
    return false;
  }
  // FILE_FLAG_OPEN_REPARSE_POINT opens the link itself instead of following it, and backup
  // semantics are needed for links that are directories.
  HANDLE h = CreateFileW(win::LongPathForm(name).c_str(), 0,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    reason = win::SystemErrorText(GetLastError());
    return false;
  }
  std::string buffer(kMaxReparseData, '\0');
  DWORD got = 0;
  const bool ok = DeviceIoControl(h, FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer.data(),
                                  static_cast<DWORD>(buffer.size()), &got, nullptr) != 0;
  // Taken before CloseHandle, which may replace the last error.
  const DWORD error = GetLastError();
  CloseHandle(h);
  if (!ok) {
    reason = win::SystemErrorText(error);
    return false;
  }
  // Cut to the bytes received, so that the size checks in TargetFromReparseData measure real data
  // and not the zero padding.
  buffer.resize(got);
  data = std::move(buffer);
  return true;
}

bool ReadLinkTarget(const std::string& name, std::string& target, std::string& reason) {
  std::string data;
  if (!ReadReparseData(name, data, reason)) return false;
  if (TargetFromReparseData(data, target)) return true;
  reason = "not a symbolic link";
  return false;
}

bool ScriptsRunByInterpreterLine() { return false; }

ShellKind CommandShell() { return ShellKind::kWindows; }

}  // namespace platform
