/*
 * Cuts PATH text into pieces and reduces directory names to keys that are equal when two spellings
 * name one directory. SplitStrToList, and SplitPathToList through it, append to a caller's list
 * and drop a trailing empty piece; SplitSearchPath keeps that piece and honours quotes on Windows.
 * DirListBuilder compares directories by DirIdentityKey but stores the spelling it was given.
 */
#include "pathenv/path_list.h"

#include "platform/filesystem.h"
#include "platform/path_parts.h"
#include "platform/process.h"
#include "support/strings.h"
#include "text/utf8.h"

void SplitStrToList(const std::string& text, TVXStrList& list, const std::string& separator) {
  // An empty separator would be found at each start without moving it on, and the loop below would
  // never end, so the whole text becomes one piece.
  if (separator.empty()) {
    const std::string rest = Trim(text);
    if (!rest.empty()) list.Add(rest);
    return;
  }
  // Walks the text once; trimming each piece as it is cut off gives the same
  // pieces as trimming the rest after every cut, for any separator that is
  // not itself a blank.
  std::size_t start = 0;
  for (;;) {
    const std::size_t found = text.find(separator, start);
    if (found == std::string::npos) break;
    list.Add(Trim(std::string_view(text).substr(start, found - start)));
    start = found + separator.size();
  }
  const std::string rest = Trim(std::string_view(text).substr(start));
  if (!rest.empty()) list.Add(rest);
}

void SplitPathToList(const std::string& pathValue, TVXStrList& list) {
  SplitStrToList(pathValue, list, std::string(1, platform::PathListSeparator()));
}

std::string WithTrailingDelimiter(const std::string& dir) {
  // An empty dir turns into the bare delimiter, which is the root, so callers must deal with empty
  // pieces themselves.
  if (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) return dir;
  return dir + platform::PathDelimiter();
}

std::string WithoutTrailingDelimiter(const std::string& dir) {
  if (dir.size() < 2) return dir;
  const char last = dir.back();
  if (last != '/' && last != platform::PathDelimiter()) return dir;
  // "C:\" keeps its delimiter because "C:" alone means the current directory on that drive.
  if (dir[dir.size() - 2] == ':') return dir;
  return dir.substr(0, dir.size() - 1);
}

std::vector<std::string> SplitSearchPath(const std::string& pathValue) {
  const char separator = platform::PathListSeparator();
  // Quotes group only where the system's search reads them (Windows).
  const bool quotesGroup = platform::PathDelimiter() == '\\';
  std::vector<std::string> pieces;
  // A blank value has no pieces at all, whereas a lone separator gives two empty ones.
  if (Trim(pathValue).empty()) return pieces;
  std::string piece;
  bool inQuotes = false;
  auto endPiece = [&] {
    std::string trimmed = Trim(piece);
    // Quotes go only when they enclose the whole piece; the second trim removes blanks that stood
    // inside them.
    if (quotesGroup && trimmed.size() >= 2 && trimmed.front() == '"' && trimmed.back() == '"')
      trimmed = Trim(std::string_view(trimmed).substr(1, trimmed.size() - 2));
    pieces.push_back(std::move(trimmed));
    piece.clear();
  };
  for (const char c : pathValue) {
    // The quote itself stays in piece for endPiece to judge. One that is never closed keeps the
    // rest of the value in a single piece.
    if (quotesGroup && c == '"') inQuotes = !inQuotes;
    if (c == separator && !inQuotes)
      endPiece();
    else
      piece += c;
  }
  endPiece();
  return pieces;
}

namespace {

// On Linux a backslash is an ordinary character of a name and separates nothing.
bool IsSeparator(char c) { return c == '/' || c == platform::PathDelimiter(); }

// The part of a Windows path that normalising leaves alone: "\\?\" or
// "\\.\" with everything after it (no folding happens there), "\\server\share",
// "C:", or nothing. Linux paths have no such part.
std::size_t KeptPrefixLength(std::string_view dir) {
  if (platform::PathDelimiter() != '\\') return 0;
  if (dir.size() >= 4 && IsSeparator(dir[0]) && IsSeparator(dir[1]) &&
      (dir[2] == '?' || dir[2] == '.') && IsSeparator(dir[3]))
    return dir.size();
  if (dir.size() >= 2 && IsSeparator(dir[0]) && IsSeparator(dir[1])) {
    // Server and share names.
    std::size_t pos = 2;
    for (int part = 0; part < 2 && pos < dir.size(); ++part) {
      while (pos < dir.size() && !IsSeparator(dir[pos])) ++pos;
      if (part == 0 && pos < dir.size()) ++pos;
    }
    // For "\\server\share\x" this is 14, just before the delimiter after the share, so the rest
    // still counts as rooted.
    return pos;
  }
  if (dir.size() >= 2 && dir[1] == ':') return 2;
  return 0;
}

}  // namespace

std::string DirIdentityKey(std::string_view dir, bool caseSensitive) {
  const char delimiter = platform::PathDelimiter();
  const std::size_t keep = KeptPrefixLength(dir);
  std::string key(dir.substr(0, keep));
  for (char& c : key)
    if (c == '/') c = delimiter;
  std::string_view rest = dir.substr(keep);
  // Keeps "C:foo" and "C:\foo" apart: their keys are "C:foo\" and "C:\foo\".
  const bool rooted = !rest.empty() && IsSeparator(rest.front());
  const platform::FoldedPathParts folded = platform::FoldPathParts(rest, rooted, IsSeparator);
  if (rooted) key += delimiter;
  for (std::size_t i = 0; i < folded.LeadingUps; ++i) key += std::string("..") + delimiter;
  for (const std::string_view part : folded.Names) {
    key += part;
    key += delimiter;
  }
  // Nothing is left of "", "." or "a/..", so all of them share the current directory's key.
  if (key.empty()) key = std::string(".") + delimiter;
  if (key.back() != delimiter) key += delimiter;  // a kept "\\?\" form
  if (!caseSensitive && platform::FileNamesIgnoreCase()) key = Utf8ToUpper(key);
  return key;
}

pathenv::DirListBuilder::DirListBuilder(TVXStrList& dirs, bool caseSensitive)
    : dirs_(dirs), caseSensitive_(caseSensitive) {
  // Directories already listed count as present, but repeats among them stay. The list is held by
  // reference and must outlive the builder; entries put into it by other means later are not
  // noticed.
  for (std::int32_t i = 0; i < dirs_.Count(); ++i)
    keys_.insert(DirIdentityKey(dirs_.GetItems(i), caseSensitive_));
}

bool pathenv::DirListBuilder::Add(const std::string& dir) {
  // insert both tests and records the key, so a refused directory leaves list and set unchanged.
  if (!keys_.insert(DirIdentityKey(dir, caseSensitive_)).second) return false;
  dirs_.Add(dir);
  return true;
}
