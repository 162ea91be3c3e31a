#pragma once
// --path-check: every PATH piece in order with what the system would make of
// it when looking for a command.
#include <string>
#include <vector>

enum TPathIssueLevel : int { pilOk, pilWarning, pilError };

struct TPathIssue {
  TPathIssueLevel Level = pilOk;
  // A short stable name: "ok", "empty", "relative", "duplicate", "missing",
  // "not-a-directory", "unreachable", "not-readable", "not-searchable",
  // "writable-by-others".
  std::string Code;
  std::string Text;  // for people: "same directory as piece 2", "not readable: Permission denied"
};

struct TPathPieceCheck {
  std::string Piece;               // as written in PATH
  std::vector<TPathIssue> Issues;  // "ok" alone when nothing is wrong
};

// The pieces of pathValue (SplitSearchPath: a trailing empty piece counts,
// Windows quotes are read as the system reads them), each checked: empty,
// relative, missing, not a directory, unreachable, not readable, not
// searchable, the same directory as an earlier piece (the same spelling
// after normalising with caseSensitive as the search compares, or the same
// file identity), and on Linux writable by other users.
std::vector<TPathPieceCheck> CheckPathPieces(const std::string& pathValue, bool caseSensitive);

// Whether every piece is ok.
bool AllPiecesOk(const std::vector<TPathPieceCheck>& checks);
