/*
 * Decides which names count as commands by looking up a name's last dotted extension in an ordered
 * list. One index lookup serves both the yes/no tests and the rank, with the list's size standing
 * for "not found". CommandExtensions makes such a list from text, and mask expansion keeps its
 * order.
 */
#include "pathenv/commands.h"

#include "platform/filesystem.h"
#include "platform/process.h"
#include "support/strings.h"
#include "text/utf8.h"

namespace {

// The extension with its dot, from the last dot of the last name part; empty
// when there is none.
std::string_view DottedExt(std::string_view name) {
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  // In "dir.exe/tool" the last dot belongs to the directory, so the name has no extension.
  if (name.find_first_of("\\/", dot) != std::string_view::npos) return {};
  return name.substr(dot);
}

// Where ext stands in extensions, letter case ignored; extensions.size()
// when it is not there.
std::size_t IndexIn(std::string_view ext, const std::vector<std::string>& extensions) {
  // A name without an extension must not match an empty entry in the list.
  if (ext.empty()) return extensions.size();
  const std::string upper = Utf8ToUpper(ext);
  for (std::size_t i = 0; i < extensions.size(); ++i)
    if (Utf8ToUpper(extensions[i]) == upper) return i;
  return extensions.size();
}

bool IsOneOf(std::string_view ext, const std::vector<std::string>& extensions) {
  return IndexIn(ext, extensions) < extensions.size();
}

}  // namespace

std::vector<std::string> CommandExtensions(std::string_view pathext) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= pathext.size()) {
    std::size_t end = pathext.find(';', start);
    if (end == std::string_view::npos) end = pathext.size();
    std::string ext = Trim(pathext.substr(start, end - start));
    if (!ext.empty()) out.push_back(std::move(ext));
    // Steps past the separator. For ".EXE" the end is 4, so start becomes 5 and the loop stops.
    start = end + 1;
  }
  if (out.empty())
    out = {".COM", ".EXE", ".BAT", ".CMD", ".VBS", ".VBE", ".JS", ".JSE", ".WSF", ".WSH", ".MSC"};
  return out;
}

std::vector<std::string> WithCommandExtensions(const std::vector<std::string>& masks,
                                               const std::vector<std::string>& extensions) {
  std::vector<std::string> out;
  for (const std::string& mask : masks) {
    out.push_back(mask);
    // Only a listed extension stops the expansion: "python3.11" has ".11" and still gets
    // "python3.11.EXE".
    if (IsOneOf(DottedExt(mask), extensions)) continue;
    for (const std::string& ext : extensions) out.push_back(mask + ext);
  }
  return out;
}

bool HasCommandExtension(std::string_view name, const std::vector<std::string>& extensions) {
  return IsOneOf(DottedExt(name), extensions);
}

std::size_t CommandExtensionIndex(std::string_view name,
                                  const std::vector<std::string>& extensions) {
  return IndexIn(DottedExt(name), extensions);
}

bool IsCommandFile(const std::string& name, const std::vector<std::string>& extensions) {
  // Where commands have no extensions the list is ignored and the permission alone decides.
  if (platform::CommandsHaveExtensions() && !HasCommandExtension(name, extensions)) return false;
  return platform::MayExecute(name);
}
