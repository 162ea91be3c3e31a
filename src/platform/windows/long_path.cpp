#include "platform/windows/long_path.h"

#include <vector>

#include "platform/path_parts.h"
#include "platform/windows/wide_string.h"

namespace platform::win {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsFullDrivePath(std::string_view name) {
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

}  // namespace platform::win
