/*
 * Reads one environment variable from the registry, where Windows keeps the system's and the
 * user's settings, and expands %NAME% references as a separate step. A value comes back raw, with
 * a flag for whether its type calls for expansion, so a caller can edit or show the stored text
 * unchanged. Expansion uses this process's own environment, not the stored values. Both functions
 * call the system twice, first for the size and then for the data.
 */
#include "platform/stored_environment.h"

#include <windows.h>

#include "platform/windows/wide_string.h"

namespace platform {

bool HasStoredEnvironment() { return true; }

StoredEnvValue ReadStoredEnvValue(EnvironmentStore store, std::string_view name) {
  const HKEY root = store == EnvironmentStore::kSystem ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  const wchar_t* key = store == EnvironmentStore::kSystem
                           ? L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment"
                           : L"Environment";
  const std::wstring value = win::ToWide(name);
  constexpr DWORD kFlags = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
  StoredEnvValue stored;
  DWORD type = 0, bytes = 0;
  // Size query only: a missing value, or one that is neither string type, ends here with Present
  // still false.
  if (RegGetValueW(root, key, value.c_str(), kFlags, &type, nullptr, &bytes) != ERROR_SUCCESS)
    return stored;
  // One spare character leaves room for a terminator the stored data may lack. A 4-letter value
  // stored with its terminator is 10 bytes, giving 5 + 1 characters; line-end zeros are then cut
  // back to 4.
  std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
  bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  if (RegGetValueW(root, key, value.c_str(), kFlags, &type, text.data(), &bytes) != ERROR_SUCCESS)
    return stored;
  text.resize(wcsnlen(text.c_str(), text.size()));
  stored.Present = true;
  stored.Expandable = type == REG_EXPAND_SZ;
  stored.Raw = win::FromWide(text);
  return stored;
}

std::string ExpandEnvironmentText(std::string_view text) {
  const std::wstring wide = win::ToWide(text);
  const DWORD needed = ExpandEnvironmentStringsW(wide.c_str(), nullptr, 0);
  if (needed == 0) return std::string(text);
  std::wstring out(needed, L'\0');
  const DWORD written = ExpandEnvironmentStringsW(wide.c_str(), out.data(), needed);
  // The environment can grow between the two calls; a result larger than the buffer was not
  // written in full, so the text goes back unexpanded.
  if (written == 0 || written > needed) return std::string(text);
  // The count includes the terminator, which a std::wstring must not hold as text.
  out.resize(written - 1);
  return win::FromWide(out);
}

}  // namespace platform
