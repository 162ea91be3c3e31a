#pragma once
// Reading one directory: the long-path form directories are enumerated
// through (so that deep paths can be listed; every path handed back is in
// plain form), which entries are files and which are directories, the
// entries as the system delivers them, and the order names are handed on in.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_identity.h"
#include "platform/filesystem.h"

// Progress callbacks; each may be empty, each returns false to stop.
using TEntryProgressFunc = std::function<bool(std::int32_t EntryCount)>;
using TDirFoundFunc = std::function<bool(std::int32_t DirCount, const std::string& Dir)>;
using TFileFoundFunc = std::function<bool(std::int32_t DirCount, std::int32_t FileCount,
                                          std::int32_t DirNumber, const std::string& File)>;

// "\\?\" + Dir on Windows unless Dir begins with two backslashes (network
// paths and paths already in long form stay as they are). On Linux the long
// form of a path is the path itself.
std::string ToLongPath(const std::string& Dir);
// Path without the first occurrence of the long-path prefix.
std::string FromLongPath(const std::string& Path);

// A file entry is not a directory and is named neither "." nor ".."; a
// directory entry is a directory with neither name. Without AcceptLinks,
// reparse points (symbolic links, junctions) are rejected as well. The
// entry's kind must be settled (platform::ResolveEntryKind).
bool IsFileEntry(const platform::DirEntry& Entry, bool AcceptLinks);
bool IsDirEntry(const platform::DirEntry& Entry, bool AcceptLinks);

namespace search {

std::string Separator();
// dir + separator + '*': the pattern that lists every entry of dir.
std::string AllEntriesPattern(const std::string& dir);
// The identity of the directory dir (as a listing names it, without its
// trailing separator) leads to.
std::optional<platform::FileIdentity> DirIdentity(const std::string& dir);
// startDir in the long form a search lists it through: no trailing separator.
std::string WalkStart(const std::string& startDir);
// What a search puts before the name of a file it finds in startDir itself:
// such a file's path is this prefix followed by its name.
std::string FoundPathPrefix(const std::string& startDir);

// The key a name sorts by in name order: the name upper-cased.
std::string NameKey(const std::string& name);

// The first eight bytes of key as a big-endian number (missing bytes 0): two
// keys whose heads differ compare as their heads do.
inline std::uint64_t KeyHead(std::string_view key) {
  std::uint64_t head = 0;
  for (std::size_t i = 0; i < 8; ++i)
    head = (head << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
  return head;
}

// The order NTFS keeps a directory's entries in: by the upper-cased name,
// then, for names that differ only in case, by the bytes. Linux delivers them
// in its hash order, and other Windows file systems in their own, so the
// listing sorts them on both targets: results and the ties of later sorts are
// then the same on every machine. nameAt(i) is the i-th of count names; the
// positions come back in that order (positions are sorted, not the names: a
// swap then moves four bytes).
template <typename NameAt>
std::vector<std::uint32_t> NameOrder(std::size_t count, NameAt&& nameAt) {
  std::vector<std::string> keys;
  keys.reserve(count);
  for (std::size_t i = 0; i < count; ++i) keys.push_back(NameKey(nameAt(i)));
  // Each key's first bytes as one number, so that most comparisons are one
  // integer comparison (keys that differ there differ in that order).
  std::vector<std::uint64_t> heads(count);
  for (std::size_t i = 0; i < count; ++i) heads[i] = KeyHead(keys[i]);
  std::vector<std::uint32_t> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<std::uint32_t>(i);
  const auto before = [&](std::uint32_t l, std::uint32_t r) {
    if (heads[l] != heads[r]) return heads[l] < heads[r];
    const int byKey = keys[l].compare(keys[r]);
    if (byKey != 0) return byKey < 0;
    return nameAt(l) < nameAt(r);
  };
  // Names that come in order, or in reverse order, cost one pass: files are
  // often made in name order, and tmpfs lists the newest entry first.
  if (std::is_sorted(order.begin(), order.end(), before)) return order;
  if (std::is_sorted(order.rbegin(), order.rend(), before)) {
    std::reverse(order.begin(), order.end());
    return order;
  }
  std::sort(order.begin(), order.end(), before);
  return order;
}

// names put in name order.
void SortNames(std::vector<std::string>& names);

// A directory's entries as the system delivered them, until SortByName.
struct Listing {
  bool Open = false;
  bool Sorted = false;  // Entries are in name order
  std::vector<platform::DirEntry> Entries;
};

void SortByName(Listing& listing);

// What a listing told of a subdirectory's identity: Windows listings tell
// nothing (Identified false), and the walk then asks by name.
struct KnownIdentity {
  bool Identified = false;
  std::optional<platform::FileIdentity> Id;
};

// Every name is wanted.
struct AllNames {
  bool operator()(std::string_view) const { return true; }
};

// Whether stop (may be null) is set.
inline bool Stopped(const std::atomic<bool>* stop) {
  return stop != nullptr && stop->load(std::memory_order_relaxed);
}

// Calls fn for each entry of the listing of pattern whose name is wanted, as
// the system delivers them, until fn returns false or stop is set (checked
// between entries: a huge directory does not hold up Ctrl-C). With identify,
// every entry that is or may be a directory also learns its identity while
// the directory is open (DirectoryListing::Identify). False when the listing
// cannot be started.
template <typename Fn, typename Wanted = AllNames>
bool ForEachListed(const std::string& pattern, bool identify, Fn&& fn, Wanted&& wanted = {},
                   const std::atomic<bool>* stop = nullptr) {
  platform::DirectoryListing listing(pattern);
  if (!listing.IsOpen()) return false;
  platform::DirEntry entry;
  std::string_view name;
  while (listing.Advance(name)) {
    if (Stopped(stop)) break;
    if (!wanted(name)) continue;
    listing.Fill(entry);
    if (identify) listing.Identify(entry);
    if (!fn(entry)) break;
  }
  return true;
}

// Every entry of the listing of pattern, as delivered.
Listing ReadListing(const std::string& pattern, bool identify);

}  // namespace search
