#include "pathenv/path_check.h"

#include <optional>

#include "pathenv/path_list.h"
#include "support/strings.h"
#include "platform/dir_check.h"
#include "platform/filesystem.h"
#include "platform/process.h"

namespace {

// A piece the system reads against the current directory: Linux pieces not
// starting with "/", Windows pieces that are no "C:\..." or "\\server\..." path.
bool IsRelativePiece(const std::string& piece) {
  if (platform::PathDelimiter() == '/') return piece.front() != '/';
  auto sep = [](char c) { return c == '\\' || c == '/'; };
  if (piece.size() >= 2 && sep(piece[0]) && sep(piece[1])) return false;
  return !(piece.size() >= 3 && piece[1] == ':' && sep(piece[2]));
}

TPathIssue Issue(TPathIssueLevel level, const char* code, std::string text) {
  return TPathIssue{level, code, std::move(text)};
}

std::vector<TPathIssue> IssuesOfDirectory(const std::string& piece) {
  std::vector<TPathIssue> issues;
  const platform::DirectoryCheck check = platform::CheckDirectory(piece);
  switch (check.Kind) {
    case platform::DirectoryCheck::kMissing:
      issues.push_back(Issue(pilError, "missing", "missing"));
      return issues;
    case platform::DirectoryCheck::kNotDirectory:
      issues.push_back(Issue(pilError, "not-a-directory", "not a directory"));
      return issues;
    case platform::DirectoryCheck::kUnreachable:
      issues.push_back(Issue(pilError, "unreachable", "cannot be reached: " + check.Reason));
      return issues;
    case platform::DirectoryCheck::kDirectory:
      break;
  }
  if (!check.Readable)
    issues.push_back(Issue(pilError, "not-readable", "not readable: " + check.ReadReason));
  if (!check.Searchable)
    issues.push_back(Issue(pilError, "not-searchable", "not searchable: " + check.SearchReason));
  if (!check.WritableByOthers.empty())
    issues.push_back(Issue(pilWarning, "writable-by-others",
                           "writable by other users (" + check.WritableByOthers + ")"));
  return issues;
}

}  // namespace

std::vector<TPathPieceCheck> CheckPathPieces(const std::string& pathValue, bool caseSensitive) {
  std::vector<TPathPieceCheck> checks;
  // Earlier pieces by spelling and by identity, for "the same directory".
  std::vector<std::string> keys;
  std::vector<std::optional<platform::FileIdentity>> identities;
  for (const std::string& piece : SplitSearchPath(pathValue)) {
    TPathPieceCheck check;
    check.Piece = piece;
    std::string key;
    std::optional<platform::FileIdentity> identity;
    if (piece.empty()) {
      check.Issues.push_back(Issue(pilWarning, "empty",
                                   platform::EmptyPathPieceIsCurrentDir()
                                       ? "empty (the current directory to a shell)"
                                       : "empty (skipped)"));
    } else {
      if (IsRelativePiece(piece))
        check.Issues.push_back(
            Issue(pilWarning, "relative", "relative (depends on the current directory)"));
      key = DirIdentityKey(WithTrailingDelimiter(piece), caseSensitive);
      identity = platform::GetFileIdentity(piece);
      for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].empty()) continue;
        if (keys[i] == key || (identity && identities[i] == identity)) {
          check.Issues.push_back(Issue(pilWarning, "duplicate",
                                       "same directory as piece " + IntToText(static_cast<std::int32_t>(i) + 1)));
          break;
        }
      }
      for (TPathIssue& issue : IssuesOfDirectory(piece)) check.Issues.push_back(std::move(issue));
    }
    if (check.Issues.empty()) check.Issues.push_back(Issue(pilOk, "ok", "ok"));
    keys.push_back(std::move(key));
    identities.push_back(identity);
    checks.push_back(std::move(check));
  }
  return checks;
}

bool AllPiecesOk(const std::vector<TPathPieceCheck>& checks) {
  for (const TPathPieceCheck& check : checks)
    for (const TPathIssue& issue : check.Issues)
      if (issue.Level != pilOk) return false;
  return true;
}
