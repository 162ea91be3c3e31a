// File identity on Windows: the volume serial number and file index of an
// open handle. The handle asks for no data access and shares everything, so
// a file held open by another program still answers; backup semantics let it
// open directories as well.
#include "platform/file_identity.h"

#include <windows.h>

#include "platform/usable_name.h"
#include "platform/windows/long_path.h"
#include "platform/windows/wide_string.h"

namespace platform {

std::optional<FileIdentity> GetFileIdentity(const std::string& name) {
  if (!UsableName(name)) return std::nullopt;
  HANDLE h = CreateFileW(win::LongPathForm(name).c_str(), 0,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool ok = GetFileInformationByHandle(h, &info) != 0;
  CloseHandle(h);
  if (!ok) return std::nullopt;
  FileIdentity id;
  id.Volume = info.dwVolumeSerialNumber;
  id.Index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return id;
}

}  // namespace platform
