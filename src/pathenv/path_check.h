#pragma once
// --path-check: every search-path piece in order with what the system would
// make of it when looking for a command, and how much that matters.
#include <optional>
#include <string>
#include <vector>

#include "platform/dir_check.h"
#include "platform/file_identity.h"

namespace pathenv {

// How much a state matters, least first. Unsafe: someone else may decide
// what runs; broken: the search cannot use the piece; warning: harmless but
// likely a mistake; note: worth knowing, nothing to fix.
enum class Severity : int { kOk, kNote, kWarning, kBroken, kUnsafe };

// The JSON name: "ok", "note", "warning", "broken", "unsafe".
const char* SeverityName(Severity severity);

struct PathIssue {
  Severity Level = Severity::kOk;
  // A short stable name: "ok", "empty", "relative", "duplicate",
  // "same-directory-through-link", "missing", "not-a-directory",
  // "unreachable", "not-readable", "not-searchable", "writable-by-others",
  // "owned-by-other-user", "parent-writable-by-others",
  // "parent-owned-by-other-user".
  std::string Code;
  std::string Text;  // for people: "same directory as piece 2", "not readable: Permission denied"
};

struct PathPieceCheck {
  std::string Piece;              // as written
  std::vector<PathIssue> Issues;  // "ok" alone when nothing is wrong
};

// The piece's gravest state.
Severity WorstOf(const PathPieceCheck& check);

// What the check asks the system about a directory; a test passes its own.
class DirInspector {
 public:
  virtual ~DirInspector() = default;
  virtual platform::DirectoryCheck Check(const std::string& dir) const = 0;
  virtual std::optional<platform::FileIdentity> Identity(const std::string& name) const = 0;
  virtual std::vector<std::vector<platform::PathStep>> Ways(const std::string& dir) const = 0;
  // The names of the commands in dir, in name order (for the shadowing audit).
  virtual std::vector<std::string> Commands(const std::string& dir) const = 0;
};

// The system's own answers: platform::CheckDirectory, GetFileIdentity,
// LookupWays, and for Commands the directory's entries that are files this
// user may run (on Windows with a PATHEXT extension).
const DirInspector& SystemDirInspector();

// Each piece checked: empty (the current directory to a Linux shell; Windows
// skips it), relative, missing, not a directory, unreachable, not readable,
// not searchable; the same directory as an earlier piece by spelling (after
// normalising with caseSensitive as the search compares) or, a note only,
// by identity (through a link, as merged-/usr systems have /bin); who else
// may plant a command: the directory writable by other users (the sticky bit
// does not stop new files) or owned by one; who else may swap it: a parent on
// the way, as spelt or through links, owned by another user, or writable by
// others unless the sticky bit keeps them off an entry this user or root owns.
std::vector<PathPieceCheck> CheckPathPieces(const std::vector<std::string>& pieces,
                                            bool caseSensitive,
                                            const DirInspector& inspector = SystemDirInspector());

// The pieces of a PATH value, checked (SplitSearchPath: a trailing empty
// piece counts, Windows quotes are read as the system reads them).
std::vector<PathPieceCheck> CheckPathValue(const std::string& pathValue, bool caseSensitive);

// A piece the system reads against the current directory: Linux pieces not
// starting with "/", Windows pieces that are no "C:\..." or "\\server\..." path.
// The piece is not empty.
bool IsRelativePiece(const std::string& piece);

// Whether the pieces are fit for a command search: none unsafe or broken.
bool PiecesPass(const std::vector<PathPieceCheck>& checks);

}  // namespace pathenv
