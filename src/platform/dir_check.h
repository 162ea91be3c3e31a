#pragma once
// What the system says about a directory the command search would use: does
// it exist, is it a directory, may this user list and search it, who else may
// change what is in it, and which directories a lookup passes on its way
// there. For --path-check.
#include <optional>
#include <string>
#include <vector>

#include "platform/file_identity.h"

namespace platform {

// Who besides this user and the system's own accounts (root on Linux;
// SYSTEM, Administrators and TrustedInstaller on Windows) may change what a
// directory holds. Empty lists and no other owner: nobody else.
struct DirWriters {
  // Who else may put a file into it, and who a directory: on Linux by the
  // mode bits, "group staff" and "others" (both lists alike; a group named
  // after this user or root with no other listed member is theirs alone); on
  // Windows the accounts its access list grants the right to ("Everyone").
  std::vector<std::string> FileAdders;
  std::vector<std::string> DirAdders;
  // Those writers may not remove or rename entries they do not own: the
  // sticky bit on Linux; on Windows, the list grants them no deleting of
  // children.
  bool KeepsOthersEntries = false;
  // Windows: others may delete this directory itself (its own access list
  // says so), whatever its parent allows. Never on Linux, where removing an
  // entry is its parent's business.
  bool RemovableByOthers = false;
  // The owner's name when it is neither this user nor one of the system's
  // own accounts: an owner may change the permissions at will.
  std::string OtherOwner;
};

struct DirectoryCheck {
  enum State : int {
    kDirectory,     // an existing directory (links followed)
    kMissing,       // nothing there (a dangling link too)
    kNotDirectory,  // something that is no directory
    kUnreachable,   // the system would not say (no access to a parent, a link loop)
  };
  State Kind = kMissing;
  std::string Reason;  // kMissing, kUnreachable: the system's own words

  // For a directory: whether this user may list its entries and reach the
  // files in it (Linux: read and execute permission; Windows lists, and
  // needs no separate right to reach a file), and the system's reason when not.
  bool Readable = true;
  std::string ReadReason;
  bool Searchable = true;
  std::string SearchReason;

  DirWriters Writers;  // for a directory

  std::optional<FileIdentity> Identity;  // for a directory
  // For a directory: owned by one of the system's own accounts (root; SYSTEM,
  // Administrators, TrustedInstaller), and whether this user, when it is
  // none of them, may add files to it (Linux: write and search permission;
  // Windows: it opens for adding a file).
  bool OwnedBySystem = false;
  bool AddableByUser = false;
};

// Checks dir (a relative one against the current directory). Opens the
// directory for listing but reads no entries. May be called from any thread.
DirectoryCheck CheckDirectory(const std::string& dir);

// One name a lookup passes, from the root down: "/", "/home", "/home/ww".
struct PathStep {
  enum State : int {
    kDirectory,  // leads to a directory (links followed)
    kMissing,    // no such entry: whoever may add one to the step before can make it
    kOther,      // no directory (a dangling link too), or the system would not say
  };
  std::string Path;
  State Kind = kMissing;
  // The owner of the entry itself (on Linux a symbolic link's own, which
  // decides who may rename it in a sticky directory) when it is neither this
  // user nor one of the system's own accounts; for kDirectory and, where
  // known, kOther.
  std::string EntryOtherOwner;
  DirWriters Writers;  // of the directory it leads to (kDirectory)
};

// The ways a lookup of dir goes: first the names as spelt (a relative dir
// made absolute against the current directory; on Windows "." and ".."
// folded as the system folds them), then, when links make it differ, the
// directory's real path. Each runs from the root down to dir and ends early
// at the first step that is not a directory. May be called from any thread.
std::vector<std::vector<PathStep>> LookupWays(const std::string& dir);

}  // namespace platform
