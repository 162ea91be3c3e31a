#pragma once
// --path-check's shadowing audit: commands in a piece that someone besides
// root may write which stand before a command of a later system piece, so
// that whoever writes there decides what "apt-get" runs.
#include <cstdint>
#include <string>
#include <vector>

#include "pathenv/path_check.h"

namespace pathenv {

struct ShadowFinding {
  // Unsafe when the piece is writable by other users (or owned by one);
  // a warning when only this user may write it.
  Severity Level = Severity::kWarning;
  std::int32_t Piece = 0;          // the shadowing piece's number, from 1
  std::int32_t ShadowedPiece = 0;  // the system piece's number
  std::string Path;                // "/home/me/.local/bin/apt-get"
  std::string Shadowed;            // "/usr/bin/apt-get"
};

// Each command of a writable piece that shadows a command of a later system
// piece (owned by root or the system's own accounts, writable by nobody
// else), in piece order and name order, against the first such system piece.
// A piece is writable when other users may add files to it, another user
// owns it, or this user may and is not root. Names compare as the command
// search compares them: exactly on Linux, by the name without its extension
// and regardless of case on Windows.
std::vector<ShadowFinding> FindShadowedCommands(const std::vector<std::string>& pieces,
                                                const DirInspector& inspector = SystemDirInspector());

}  // namespace pathenv
