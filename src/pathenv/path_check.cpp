/*
 * Judges the pieces of a search path in order and gives each a list of issues with their severity.
 * CheckPathPieces asks a DirInspector for the facts and hands them to helpers that turn them into
 * issues, while it carries the keys and identities of the earlier pieces along to find repeats.
 * The system's inspector forwards most questions to the platform layer, and a caller can pass
 * another in its place. WorstOf and PiecesPass reduce the issues to a verdict and rely on the
 * order of Severity's values.
 */
#include "pathenv/path_check.h"

#include <algorithm>

#include "pathenv/commands.h"
#include "pathenv/path_list.h"
#include "platform/filesystem.h"
#include "platform/process.h"
#include "support/strings.h"

namespace pathenv {

namespace {

using platform::DirectoryCheck;
using platform::DirWriters;
using platform::PathStep;

PathIssue Issue(Severity level, const char* code, std::string text) {
  return PathIssue{level, code, std::move(text)};
}

std::string JoinedNames(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// Who else may plant a command in the directory itself.
void AddWriterIssues(const DirWriters& writers, std::vector<PathIssue>& issues) {
  // The two checks are independent: a directory owned by one user and writable by others gets both
  // issues.
  if (!writers.FileAdders.empty())
    issues.push_back(Issue(Severity::kUnsafe, "writable-by-others",
                           "writable by other users (" + JoinedNames(writers.FileAdders) +
                               "): any of them can plant a command here"));
  if (!writers.OtherOwner.empty())
    issues.push_back(Issue(Severity::kUnsafe, "owned-by-other-user",
                           "owned by " + writers.OtherOwner +
                               ": that user can plant a command here"));
}

void AddDirectoryIssues(const DirectoryCheck& check, std::vector<PathIssue>& issues) {
  // The first three kinds return at once, since rights and writers matter only when there is a
  // directory to search.
  switch (check.Kind) {
    case DirectoryCheck::kMissing:
      issues.push_back(Issue(Severity::kWarning, "missing", "missing"));
      return;
    case DirectoryCheck::kNotDirectory:
      issues.push_back(Issue(Severity::kBroken, "not-a-directory", "not a directory"));
      return;
    case DirectoryCheck::kUnreachable:
      issues.push_back(
          Issue(Severity::kBroken, "unreachable", "cannot be reached: " + check.Reason));
      return;
    case DirectoryCheck::kDirectory:
      break;
  }
  if (!check.Readable)
    issues.push_back(
        Issue(Severity::kWarning, "not-readable", "not readable: " + check.ReadReason));
  // Graver than the missing read right above: reading only lists the names, while running a
  // command by its path needs the search right.
  if (!check.Searchable)
    issues.push_back(
        Issue(Severity::kBroken, "not-searchable", "not searchable: " + check.SearchReason));
  AddWriterIssues(check.Writers, issues);
}

// Whether others are kept from replacing child in parent, though they may
// add entries: the sticky bit (or Windows' missing right to delete children)
// guards an existing entry that belongs to this user or root.
bool EntryIsGuarded(const PathStep& parent, const PathStep& child) {
  // The sticky bit alone is not enough. A missing child leaves its name free for anyone who may
  // add entries, and an entry that another user owns or others may remove can still be swapped.
  // With a sticky /tmp, this user's own /tmp/bin is guarded, but a /tmp/bin that does not exist
  // yet is not.
  return parent.Writers.KeepsOthersEntries && child.Kind != PathStep::kMissing &&
         child.EntryOtherOwner.empty() && !child.Writers.RemovableByOthers;
}

// The issue of one parent on the way, if any: its owner or its writers may
// put another directory (or a link) where the lookup goes on.
std::optional<PathIssue> ParentIssue(const PathStep& parent, const PathStep& child) {
  // Only a directory has entries that someone could create or replace.
  if (parent.Kind != PathStep::kDirectory) return std::nullopt;
  const char* what = child.Kind == PathStep::kMissing ? "create the missing directory"
                                                      : "replace what is below it";
  // The owner is judged first and without asking EntryIsGuarded, because the sticky bit does not
  // bind the owner of the directory itself.
  if (!parent.Writers.OtherOwner.empty())
    return Issue(Severity::kUnsafe, "parent-owned-by-other-user",
                 "parent " + parent.Path + " is owned by " + parent.Writers.OtherOwner +
                     ": that user can " + std::string(what));
  // Here the right to add directories counts, where AddWriterIssues looks at the right to add
  // files: a swap on the way needs a directory, a planted command a file.
  if (parent.Writers.DirAdders.empty() || EntryIsGuarded(parent, child)) return std::nullopt;
  return Issue(Severity::kUnsafe, "parent-writable-by-others",
               "parent " + parent.Path + " is writable by other users (" +
                   JoinedNames(parent.Writers.DirAdders) + "): any of them can " + what);
}

// Every parent on every way to the piece that someone else controls, each
// parent once, from the root down.
void AddParentIssues(const std::vector<std::vector<PathStep>>& ways,
                     std::vector<PathIssue>& issues) {
  std::vector<std::string> judged;
  for (const std::vector<PathStep>& steps : ways) {
    // Stops before the last step, which is the piece itself and has its own checks. The steps "/",
    // "/usr", "/usr/bin" give two parents, "/" and "/usr". Writing i + 1 on the left also keeps an
    // empty way from wrapping round, as size() - 1 would.
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
      bool seen = false;
      for (const std::string& path : judged) seen = seen || path == steps[i].Path;
      if (seen) continue;
      judged.push_back(steps[i].Path);
      if (auto issue = ParentIssue(steps[i], steps[i + 1])) issues.push_back(std::move(*issue));
    }
  }
}

// The earlier pieces, by spelling and by identity, for "the same directory".
struct EarlierPieces {
  // Both lists grow by one entry for each piece, empty pieces included, so index i is piece number
  // i + 1 in both.
  std::vector<std::string> Keys;
  std::vector<std::optional<platform::FileIdentity>> Identities;
};

void AddDuplicateIssue(const std::string& key,
                       const std::optional<platform::FileIdentity>& identity,
                       const EarlierPieces& earlier, std::vector<PathIssue>& issues) {
  for (std::size_t i = 0; i < earlier.Keys.size(); ++i) {
    // An empty key marks an empty piece, which is not compared as a directory.
    if (earlier.Keys[i].empty()) continue;
    const std::string number = IntToText(static_cast<std::int32_t>(i) + 1);
    if (earlier.Keys[i] == key) {
      issues.push_back(Issue(Severity::kWarning, "duplicate", "same directory as piece " + number));
      return;
    }
    // Two optionals without a value compare equal, so without the first test two pieces that have
    // no identity would pass for the same directory.
    if (identity && earlier.Identities[i] == identity) {
      issues.push_back(Issue(Severity::kNote, "same-directory-through-link",
                             "same directory as piece " + number + " (through a link; harmless)"));
      return;
    }
  }
}

PathIssue EmptyPieceIssue() {
  // Windows skips an empty piece; a Linux shell searches the current directory.
  if (!platform::EmptyPathPieceIsCurrentDir())
    return Issue(Severity::kWarning, "empty", "empty (skipped)");
  return Issue(Severity::kUnsafe, "empty", "empty (the current directory to a shell)");
}

}  // namespace

// A piece the system reads against the current directory: Linux pieces not
// starting with "/", Windows pieces that are no "C:\..." or "\\server\..." path.
bool IsRelativePiece(const std::string& piece) {
  // front() needs a character, so the caller must deal with an empty piece first, as
  // CheckPathPieces does.
  if (platform::PathDelimiter() == '/') return piece.front() != '/';
  auto sep = [](char c) { return c == '\\' || c == '/'; };
  if (piece.size() >= 2 && sep(piece[0]) && sep(piece[1])) return false;
  // "C:\bin" is full. "C:bin" and "\bin" are relative, as they depend on the current directory of
  // a drive or on the current drive.
  return !(piece.size() >= 3 && piece[1] == ':' && sep(piece[2]));
}

const char* SeverityName(Severity severity) {
  switch (severity) {
    case Severity::kOk:
      return "ok";
    case Severity::kNote:
      return "note";
    case Severity::kWarning:
      return "warning";
    case Severity::kBroken:
      return "broken";
    case Severity::kUnsafe:
    // Shares the gravest name, so a value outside the enum does not show as something milder.
    default:
      return "unsafe";
  }
}

Severity WorstOf(const PathPieceCheck& check) {
  // The enum runs from least to gravest, so a plain comparison finds the worst; a check without
  // issues gives kOk.
  Severity worst = Severity::kOk;
  for (const PathIssue& issue : check.Issues)
    if (issue.Level > worst) worst = issue.Level;
  return worst;
}

std::vector<PathPieceCheck> CheckPathPieces(const std::vector<std::string>& pieces,
                                            bool caseSensitive, const DirInspector& inspector) {
  std::vector<PathPieceCheck> checks;
  EarlierPieces earlier;
  for (const std::string& piece : pieces) {
    PathPieceCheck check;
    check.Piece = piece;
    // Key and identity stay empty for an empty piece, and AddDuplicateIssue passes over it when
    // later pieces are compared.
    std::string key;
    std::optional<platform::FileIdentity> identity;
    if (piece.empty()) {
      check.Issues.push_back(EmptyPieceIssue());
    } else {
      if (IsRelativePiece(piece))
        check.Issues.push_back(
            Issue(Severity::kUnsafe, "relative", "relative (depends on the current directory)"));
      key = DirIdentityKey(WithTrailingDelimiter(piece), caseSensitive);
      identity = inspector.Identity(piece);
      // Has to run before this piece joins the earlier ones at the end of the loop, or it would be
      // reported as a repeat of itself.
      AddDuplicateIssue(key, identity, earlier, check.Issues);
      AddDirectoryIssues(inspector.Check(piece), check.Issues);
      AddParentIssues(inspector.Ways(piece), check.Issues);
    }
    // Added only when no check above found anything, so a returned piece has at least one issue.
    if (check.Issues.empty()) check.Issues.push_back(Issue(Severity::kOk, "ok", "ok"));
    earlier.Keys.push_back(std::move(key));
    earlier.Identities.push_back(identity);
    checks.push_back(std::move(check));
  }
  return checks;
}

std::vector<PathPieceCheck> CheckPathValue(const std::string& pathValue, bool caseSensitive) {
  return CheckPathPieces(SplitSearchPath(pathValue), caseSensitive);
}

bool PiecesPass(const std::vector<PathPieceCheck>& checks) {
  // Warnings pass, so a missing or repeated directory does not fail the value; a list without
  // pieces passes too.
  for (const PathPieceCheck& check : checks)
    if (WorstOf(check) >= Severity::kBroken) return false;
  return true;
}

namespace {

class SystemInspector final : public DirInspector {
 public:
  platform::DirectoryCheck Check(const std::string& dir) const override {
    return platform::CheckDirectory(dir);
  }
  std::optional<platform::FileIdentity> Identity(const std::string& name) const override {
    return platform::GetFileIdentity(name);
  }
  std::vector<std::vector<PathStep>> Ways(const std::string& dir) const override {
    return platform::LookupWays(dir);
  }
  std::vector<std::string> Commands(const std::string& dir) const override {
    const std::vector<std::string> extensions =
        platform::CommandsHaveExtensions() ? CommandExtensions(platform::GetEnvVar("PATHEXT"))
                                           : std::vector<std::string>{};
    const std::string pattern = WithTrailingDelimiter(dir) + "*";
    std::vector<std::string> names;
    platform::DirectoryListing listing(pattern);
    platform::DirEntry entry;
    while (listing.Next(entry)) {
      // Comes before the directory test, which reads the entry's attributes.
      platform::ResolveEntryKind(pattern, entry);
      if ((entry.Attrs & platform::kFileAttrDirectory) != 0) continue;
      if (IsCommandFile(WithTrailingDelimiter(dir) + entry.Name, extensions))
        names.push_back(entry.Name);
    }
    // A directory listing promises no order, while callers of Commands are promised names in
    // order.
    std::sort(names.begin(), names.end());
    return names;
  }
};

}  // namespace

const DirInspector& SystemDirInspector() {
  // Built on the first call and kept until the program ends, so the reference stays good for
  // callers that hold it. It has no fields, and its methods are const.
  static const SystemInspector inspector;
  return inspector;
}

}  // namespace pathenv
