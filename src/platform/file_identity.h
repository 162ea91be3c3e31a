#pragma once
// Whether two names lead to the same file: the identity the system keeps for
// every file, independent of the name or link it is reached through.
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Device and inode on Linux; volume serial number and file index on Windows.
// Two names with equal identities are one file (a hard link, a symbolic link,
// a directory reached through a linked parent).
struct FileIdentity {
  std::uint64_t Volume = 0;
  std::uint64_t Index = 0;
  bool operator==(const FileIdentity&) const = default;
  auto operator<=>(const FileIdentity&) const = default;
};

// The identity of the file or directory name leads to, following symbolic
// links; nothing when it cannot be read (missing, a dangling link, no access
// to a parent directory). Opens no data: statx on Linux; on Windows a handle
// with no data access that shares everything and opens directories too.
// May be called from any thread.
std::optional<FileIdentity> GetFileIdentity(const std::string& name);

}  // namespace platform
