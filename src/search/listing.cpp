#include "search/listing.h"

#include <utility>

#include "text/ascii.h"
#include "text/utf8.h"

namespace {

bool IsDotName(const std::string& name) { return name == "." || name == ".."; }

}  // namespace

std::string ToLongPath(const std::string& Dir) {
  const std::string_view prefix = platform::LongPathPrefix();
  if (prefix.empty()) return Dir;
  if (Dir.size() >= 2 && Dir[0] == '\\' && Dir[1] == '\\') return Dir;
  // The long form turns off the system's path normalisation: it only works
  // for a full drive path, and there "/" no longer separates names. A
  // relative path keeps its plain form; a full one is normalised first.
  const bool fullDrivePath = Dir.size() >= 3 && Dir[1] == ':' && (Dir[2] == '\\' || Dir[2] == '/') &&
                             ((Dir[0] >= 'A' && Dir[0] <= 'Z') || (Dir[0] >= 'a' && Dir[0] <= 'z'));
  if (!fullDrivePath) return Dir;
  // The system's own reading of the name first (what a plain call would
  // open): "/" as "\\", repeated separators, "." and ".." folded.
  std::string out = std::string(prefix) + platform::ExpandFileName(Dir);
  for (std::size_t i = prefix.size(); i < out.size(); ++i)
    if (out[i] == '/') out[i] = '\\';
  return out;
}

std::string FromLongPath(const std::string& Path) {
  const std::string_view prefix = platform::LongPathPrefix();
  if (prefix.empty()) return Path;
  const auto pos = Path.find(prefix);
  if (pos == std::string::npos) return Path;
  std::string out = Path;
  out.erase(pos, prefix.size());
  return out;
}

bool IsFileEntry(const platform::DirEntry& Entry, bool AcceptLinks) {
  if ((Entry.Attrs & platform::kFileAttrDirectory) != 0 || IsDotName(Entry.Name)) return false;
  return AcceptLinks || (Entry.Attrs & platform::kFileAttrReparsePoint) == 0;
}

bool IsDirEntry(const platform::DirEntry& Entry, bool AcceptLinks) {
  if ((Entry.Attrs & platform::kFileAttrDirectory) == 0 || IsDotName(Entry.Name)) return false;
  return AcceptLinks || (Entry.Attrs & platform::kFileAttrReparsePoint) == 0;
}

namespace search {

std::string Separator() { return std::string(1, platform::PathDelimiter()); }

std::string AllEntriesPattern(const std::string& dir) { return dir + Separator() + "*"; }

std::optional<platform::FileIdentity> DirIdentity(const std::string& dir) {
  // The root and a drive root ("", "\\?\C:") get their separator back to
  // name the directory.
  if (dir.empty() || dir.back() == ':') return platform::GetFileIdentity(dir + Separator());
  return platform::GetFileIdentity(dir);
}

std::string WalkStart(const std::string& startDir) {
  std::string start = ToLongPath(startDir);
  if (!start.empty() && start.back() == platform::PathDelimiter()) start.pop_back();
  return start;
}

std::string FoundPathPrefix(const std::string& startDir) {
  return FromLongPath(WalkStart(startDir) + Separator());
}

std::string NameKey(const std::string& name) {
  // Most names are ASCII: their key needs no trip through the case table.
  const bool ascii = std::all_of(name.begin(), name.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return ascii ? AsciiToUpper(name) : Utf8ToUpper(name);
}

void SortNames(std::vector<std::string>& names) {
  const std::vector<std::uint32_t> order =
      NameOrder(names.size(), [&](std::size_t i) -> const std::string& { return names[i]; });
  std::vector<std::string> sorted;
  sorted.reserve(names.size());
  for (const std::uint32_t i : order) sorted.push_back(std::move(names[i]));
  names = std::move(sorted);
}

void SortByName(Listing& listing) {
  if (listing.Sorted) return;
  const std::vector<std::uint32_t> order =
      NameOrder(listing.Entries.size(), [&](std::size_t i) -> const std::string& {
        return listing.Entries[i].Name;
      });
  std::vector<platform::DirEntry> sorted;
  sorted.reserve(listing.Entries.size());
  for (const std::uint32_t i : order) sorted.push_back(std::move(listing.Entries[i]));
  listing.Entries = std::move(sorted);
  listing.Sorted = true;
}

Listing ReadListing(const std::string& pattern, bool identify) {
  Listing listing;
  listing.Open = ForEachListed(pattern, identify, [&listing](platform::DirEntry& entry) {
    listing.Entries.push_back(std::move(entry));
    return true;
  });
  return listing;
}

}  // namespace search
