#pragma once
// What the system says about a directory the command search would use: does
// it exist, is it a directory, may this user list and search it, may others
// change what is in it. For --path-check.
#include <optional>
#include <string>

#include "platform/file_identity.h"

namespace platform {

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

  // Linux: another user may put a program into it: it is group- or
  // world-writable without the sticky bit, or it belongs to a user other than
  // the current one and root. Empty otherwise (always on Windows, whose
  // access lists are not looked at).
  std::string WritableByOthers;

  std::optional<FileIdentity> Identity;  // for a directory
};

// Checks dir (a relative one against the current directory). Opens the
// directory for listing but reads no entries. May be called from any thread.
DirectoryCheck CheckDirectory(const std::string& dir);

}  // namespace platform
