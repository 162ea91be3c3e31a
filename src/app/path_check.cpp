/*
 * Checks the directories of a PATH-like value and reports what is wrong with each. The value is
 * split into pieces in order; every piece collects issues from its spelling, from a comparison
 * with the pieces before it and from a look at the file system, and a piece without any gets a
 * single "ok" issue. The run sets its exit code from these issues before it writes anything, so a
 * quiet run still answers. The same list feeds the coloured text, the JSON lines and the
 * NUL-terminated output.
 */
#include "app/path_check.h"

#include <optional>

#include "app/app.h"
#include "app/json_listing.h"
#include "app/path_list.h"
#include "app/result_output.h"
#include "console/console.h"
#include "console/output.h"
#include "framework/exit_code.h"
#include "platform/dir_check.h"
#include "platform/filesystem.h"
#include "platform/process.h"
#include "support/json_writer.h"
#include "support/strings.h"
#include "support/time_logger.h"
#include "text/terminal_safe.h"

namespace {

// A piece the system reads against the current directory: Linux pieces not
// starting with "/", Windows pieces that are no "C:\..." or "\\server\..." path.
bool IsRelativePiece(const std::string& piece) {
  // The piece must not be empty, since front() has nothing to read then; CheckPathPieces handles
  // empty pieces before it gets here.
  if (platform::PathDelimiter() == '/') return piece.front() != '/';
  auto sep = [](char c) { return c == '\\' || c == '/'; };
  if (piece.size() >= 2 && sep(piece[0]) && sep(piece[1])) return false;
  // Absolute needs a colon and a separator after the first character: "C:\bin" passes, while
  // "C:bin" and "\bin" count as relative because the current directory or drive still decides
  // where they lead.
  return !(piece.size() >= 3 && piece[1] == ':' && sep(piece[2]));
}

TPathIssue Issue(TPathIssueLevel level, const char* code, std::string text) {
  return TPathIssue{level, code, std::move(text)};
}

// The first three outcomes return at once with a single error, because access questions make sense
// only for a directory that was reached. A reached directory can collect several issues together,
// and an empty result means that nothing was found.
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

TConsoleColors LevelColors(TPathIssueLevel level) {
  switch (level) {
    case pilOk:
      return {ConColor::Green, NoColor};
    case pilWarning:
      return {ConColor::Yellow, NoColor};
    case pilError:
    default:
      return {ConColor::Red, NoColor};
  }
}

}  // namespace

// keys, identities and checks each grow by one entry per piece, empty pieces included, so index i
// means the same piece in all three and i + 1 is the number people see. Skipping an entry in one
// of them would make duplicates point at the wrong piece.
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
      // The delimiter goes on before the key is made, so "/usr/bin" and "/usr/bin/" get the same
      // key.
      key = DirIdentityKey(WithTrailingDelimiter(piece), caseSensitive);
      identity = platform::GetFileIdentity(piece);
      // Stops at the first match, so a piece gets at most one "duplicate" issue, naming the
      // earliest equal piece. With "/usr/bin", "" and "/usr/bin/", the third piece matches at i =
      // 0 and reports piece 1.
      for (std::size_t i = 0; i < keys.size(); ++i) {
        // An empty piece left an empty key and no identity, so there is nothing to compare with.
        if (keys[i].empty()) continue;
        // identity is tested for a value first because two empty optionals compare equal; without
        // that, two directories whose identity could not be read would pass for the same one.
        if (keys[i] == key || (identity && identities[i] == identity)) {
          check.Issues.push_back(Issue(pilWarning, "duplicate",
                                       "same directory as piece " + IntToText(static_cast<std::int32_t>(i) + 1)));
          break;
        }
      }
      for (TPathIssue& issue : IssuesOfDirectory(piece)) check.Issues.push_back(std::move(issue));
    }
    // Keeps Issues from ever being empty, so the writers have a state to show for a sound piece
    // too.
    if (check.Issues.empty()) check.Issues.push_back(Issue(pilOk, "ok", "ok"));
    keys.push_back(std::move(key));
    identities.push_back(identity);
    checks.push_back(std::move(check));
  }
  return checks;
}

// Warnings fail the check just as errors do. An empty list gives true, which is why CheckPathDirs
// tests for it separately.
bool AllPiecesOk(const std::vector<TPathPieceCheck>& checks) {
  for (const TPathPieceCheck& check : checks)
    for (const TPathIssue& issue : check.Issues)
      if (issue.Level != pilOk) return false;
  return true;
}

const char* LevelName(TPathIssueLevel level) {
  switch (level) {
    case pilOk:
      return "ok";
    case pilWarning:
      return "warning";
    case pilError:
    default:
      return "error";
  }
}

// Index counts from 1. The outer object is put together by hand around the writer's text, and the
// final line break makes each piece one line of its own.
std::string JsonPathPieceLine(std::int32_t Index, const TPathPieceCheck& Check) {
  TJsonWriter w;
  w.BeginObject().Key("index").Int(Index).Key("piece");
  WriteJsonPath(w, Check.Piece);
  bool ok = true;
  for (const TPathIssue& issue : Check.Issues) ok = ok && issue.Level == pilOk;
  w.Key("ok").Bool(ok).Key("states").BeginArray();
  for (const TPathIssue& issue : Check.Issues) {
    w.BeginObject().Key("state").String(issue.Code).Key("level").String(LevelName(issue.Level));
    w.Key("message").String(issue.Text).EndObject();
  }
  w.EndArray().EndObject();
  return "{\"type\":\"path_piece\",\"data\":" + w.Text() + "}\n";
}

void WritePathCheck(const std::vector<TPathPieceCheck>& checks, const TAppParams& p) {
  const bool escape = OutsideTextNeedsEscaping();
  for (std::size_t i = 0; i < checks.size(); ++i) {
    if (p.ListingFormat == lfJson) {
      DataOutput().WriteBytes(JsonPathPieceLine(static_cast<std::int32_t>(i) + 1, checks[i]));
      continue;
    }
    if (p.ListingFormat == lfPrint0) {
      WriteNulTerminated(checks[i].Piece);
      continue;
    }
    // Only the text listing escapes the piece; the NUL-terminated branch above passes it on
    // exactly as written.
    std::string line = escape ? TerminalSafeText(checks[i].Piece) : checks[i].Piece;
    if (p.ShowFileNumbers)
      line = PadLeft(FormatThousands(static_cast<std::int64_t>(i) + 1), 2, ' ') + ".  " + line;
    Output().Write(line + p.ListSeparator);
    const auto& issues = checks[i].Issues;
    for (std::size_t k = 0; k < issues.size(); ++k) {
      if (k > 0) Output().Write(", ");
      WriteColoredText(issues[k].Text, LevelColors(issues[k].Level));
    }
    Output().WriteLn();
  }
}

void TApp::CheckPathDirs() {
  StartGlobalTimer();
  const std::string& name = AppParams.DirsVarName;  // PATH unless --var names another
  const std::string path = platform::GetEnvVar(name);
  const std::vector<TPathPieceCheck> checks = CheckPathPieces(path, AppParams.CaseSensitive);
  // No pieces at all gives 2, like any warning or error. The code is set before the Quiet return
  // because it is then the only answer.
  SetExitCode(!checks.empty() && AllPiecesOk(checks) ? 0 : 2);
  if (AppParams.Quiet) return;
  if (checks.empty())
    Output().WriteLn(name + (platform::IsEnvVarSet(name) ? " is empty." : " is not set."));
  else
    WritePathCheck(checks, AppParams);
  // --json ends with its summary here too: no files, so no size either.
  if (AppParams.ListingFormat == lfJson) WriteJsonSummary(TShownTotals{}, *Logger);
}
