#pragma once
// The App Execution Alias stubs Windows keeps in WindowsApps: 0-byte files
// whose reparse data (tag IO_REPARSE_TAG_APPEXECLINK) names the packaged
// program that runs in their place. Read from the raw data that
// platform::ReadReparseData gives, on any system.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pathenv {

inline constexpr std::uint32_t kAppExecLinkTag = 0x8000001B;

struct AppAlias {
  std::string PackageId;       // "Microsoft.WindowsTerminal_8wekyb3d8bbwe"
  std::string AppUserModelId;  // "Microsoft.WindowsTerminal_8wekyb3d8bbwe!App"
  std::string Target;          // the program's full path
};

// The alias in reparse data (tag, data length, reserved, version 3, then the
// package, the application and the target as NUL-ended UTF-16LE strings), or
// none when the tag is another or the data is cut short.
std::optional<AppAlias> ParseAppExecLink(std::string_view reparseData);

}  // namespace pathenv
