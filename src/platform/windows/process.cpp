#include "platform/process.h"

#include <windows.h>
#include <shellapi.h>

#include <optional>
#include <vector>

#include "platform/windows/system_error.h"
#include "platform/windows/wide_string.h"

namespace platform {

namespace {

// Environment names compare as the system compares them: ordinal, ignoring case.
bool SameNameIgnoringCase(std::wstring_view a, std::wstring_view b) {
  return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

namespace {

// The value of the variable; nothing when it is not set.
std::optional<std::string> FindEnvVar(std::string_view name) {
  if (name.empty()) return std::nullopt;
  const std::wstring wanted = win::ToWide(name);
  // The wide block, so that non-ASCII values arrive intact whatever the
  // ANSI code page is.
  wchar_t* block = ::GetEnvironmentStringsW();
  if (block == nullptr) return std::nullopt;
  std::optional<std::string> result;
  for (const wchar_t* entry = block; *entry != L'\0';) {
    std::wstring_view item(entry);
    // Names may begin with "=" (the per-drive directories); the name ends at
    // the first "=" after its first character.
    std::size_t eq = item.find(L'=', 1);
    if (eq != std::wstring_view::npos && SameNameIgnoringCase(item.substr(0, eq), wanted)) {
      result = win::FromWide(item.substr(eq + 1));
      break;
    }
    entry += item.size() + 1;
  }
  ::FreeEnvironmentStringsW(block);
  return result;
}

}  // namespace

std::string GetEnvVar(std::string_view name) { return FindEnvVar(name).value_or(std::string()); }

bool IsEnvVarSet(std::string_view name) { return FindEnvVar(name).has_value(); }

bool SameEnvVarName(std::string_view a, std::string_view b) {
  return SameNameIgnoringCase(win::ToWide(a), win::ToWide(b));
}

bool EmptyPathPieceIsCurrentDir() { return false; }

bool CommandSearchStartsInCurrentDir() {
  return !IsEnvVarSet("NoDefaultCurrentDirectoryInExePath");
}

bool CommandsHaveExtensions() { return true; }

char PathListSeparator() { return ';'; }

std::string GetCurrentDir() {
  DWORD size = ::GetCurrentDirectoryW(0, nullptr);
  if (size == 0) return {};
  std::vector<wchar_t> buffer(size + 1);
  DWORD n = ::GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
  if (n == 0 || n >= buffer.size()) return {};
  return win::FromWide(std::wstring_view(buffer.data(), n));
}

std::string GetSystemDir() {
  wchar_t buffer[MAX_PATH + 1] = {};
  UINT n = ::GetWindowsDirectoryW(buffer, MAX_PATH);
  if (n == 0 || n > MAX_PATH) return {};
  return win::FromWide(std::wstring_view(buffer, n));
}

std::string GetOwnExePath() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) return win::FromWide(std::wstring_view(buffer.data(), n));
    if (buffer.size() >= 32768) return {};
    buffer.resize(buffer.size() * 2);
  }
}

bool OpenWebPage(const std::string& address, std::string& reason) {
  const std::wstring target = win::ToWide(address);
  // Values above 32 mean success; the others are error codes.
  const auto result = reinterpret_cast<INT_PTR>(
      ::ShellExecuteW(nullptr, L"open", target.c_str(), L"", L"", SW_SHOW));
  if (result > 32) return true;
  // The low codes are system error codes; 26 to 32 are the shell's own.
  if (result == SE_ERR_NOASSOC || result == SE_ERR_ASSOCINCOMPLETE)
    reason = "no program is associated with it";
  else if (result >= SE_ERR_SHARE && result <= SE_ERR_DDEBUSY)
    reason = "the shell's exchange with the program failed";
  else if (result == SE_ERR_DLLNOTFOUND)
    reason = "a library the shell needs was not found";
  else
    reason = win::SystemErrorText(result == 0 ? ERROR_OUTOFMEMORY : static_cast<DWORD>(result));
  return false;
}

const char* OSShortName() { return "Win"; }
const char* OSName() { return "Windows"; }

}  // namespace platform
