#pragma once
// The check every name passes before it reaches a system call. Used by the
// implementations in posix/ and windows/.
#include <string>

namespace platform {

// An embedded NUL would silently cut the name short and name another file.
inline bool UsableName(const std::string& name) {
  return !name.empty() && name.find('\0') == std::string::npos;
}

}  // namespace platform
