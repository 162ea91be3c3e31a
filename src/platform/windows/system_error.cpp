/*
 * Turns Win32 error codes and NTSTATUS values into UTF-8 message text; a status is first mapped to
 * a Win32 code, so both share one lookup, trim and fallback.
 */
#include "platform/windows/system_error.h"

#include <winternl.h>

#include "platform/windows/wide_string.h"

namespace platform::win {

std::string SystemErrorText(DWORD code) {
  wchar_t* buffer = nullptr;
  // With ALLOCATE_BUFFER the system stores a new buffer's address through this argument, hence the
  // cast; LocalFree must release it. IGNORE_INSERTS leaves %1 and the like in place, as no
  // arguments are passed.
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string text;
  if (length > 0 && buffer != nullptr) text = FromWide(std::wstring_view(buffer, length));
  if (buffer != nullptr) ::LocalFree(buffer);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
  return text.empty() ? "error " + std::to_string(code) : text;
}

std::string StatusText(LONG status) { return SystemErrorText(RtlNtStatusToDosError(status)); }

}  // namespace platform::win
