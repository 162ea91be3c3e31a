#pragma once
// --path-check: every PATH piece in order with what the system would make of
// it when looking for a command.
#include <string>
#include <vector>

#include "app/app_params.h"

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

// One line per piece: the number with -n (as -ld numbers), the piece, the
// list separator and the issues, coloured on a terminal (ok green, warnings
// yellow, errors red). With --json one "path_piece" line per piece (index,
// piece, ok, and states, each with its state code, level and message); with
// -0 the pieces alone, as -ld writes them.
void WritePathCheck(const std::vector<TPathPieceCheck>& checks, const TAppParams& p);
