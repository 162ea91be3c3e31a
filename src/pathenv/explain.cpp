/*
 * Explains how a command name is resolved: which places are searched, what each answers, and what
 * finally runs. SystemSearchRules takes a snapshot of the environment; ExplainCommand turns it
 * into steps through Places and asks each usable directory through Ask. The first runnable copy is
 * then followed through its links to the end, where a script's interpreter line is read. Helpers
 * signal "nothing" by an empty string or an empty optional, and a step with an empty Dir is one
 * that is not searched.
 */
#include "pathenv/explain.h"

#include <set>
#include <unordered_map>

#include "pathenv/commands.h"
#include "pathenv/path_check.h"
#include "pathenv/path_list.h"
#include "platform/dir_check.h"
#include "platform/file_identity.h"
#include "platform/filesystem.h"
#include "platform/links.h"
#include "platform/process.h"

namespace pathenv {

namespace {

constexpr int kMaxLinkHops = 40;             // Linux's limit on links in one lookup
constexpr std::size_t kInterpreterLineBytes = 256;  // Linux reads no more of a #! line

bool IsSeparator(char c) { return c == '/' || c == platform::PathDelimiter(); }

std::string DirOf(const std::string& path) {
  // Keeps the separator, so "/usr/bin/tool" gives "/usr/bin/"; a bare name gives an empty string.
  std::size_t i = path.size();
  while (i > 0 && !IsSeparator(path[i - 1])) --i;
  return i == 0 ? std::string() : path.substr(0, i);
}

// A piece or a link's target made full: against base when it is relative.
std::string InFull(const std::string& name, const std::string& base) {
  // A full name is returned exactly as spelt; only a relative one is joined to base and expanded.
  if (!IsRelativePiece(name)) return name;
  return platform::ExpandFileName(WithTrailingDelimiter(base) + name);
}

bool EndsInCommandExtension(const std::string& name, const SearchRules& rules) {
  return !rules.UseExtensions || HasCommandExtension(name, rules.Extensions);
}

// The entry's name as dir keeps it: a Windows directory answers "TOOL.EXE"
// with its tool.exe, as its listing names it. Where names keep their case,
// the name found is the name asked, and nothing need be listed.
std::string StoredName(const std::string& dir, const std::string& name) {
  if (!platform::CommandNamesIgnoreCase()) return name;
  // The full name serves as the listing's pattern, so the one entry read is the file itself. If
  // the listing fails, the name as asked is kept, so an existing entry never gets an empty stored
  // name, which Ask would take for missing.
  platform::DirectoryListing listing(WithTrailingDelimiter(dir) + name);
  platform::DirEntry entry;
  return listing.IsOpen() && listing.Next(entry) ? entry.Name : name;
}

// The order of the tests decides the answer: a directory is reported before anything else, and a
// file lacking a command extension is never asked whether it may execute. brokenLinks is written
// only for a broken link and otherwise left as the caller passed it.
NameTry Ask(const std::string& dir, const std::string& name, const SearchRules& rules,
            std::optional<LinkChain>& brokenLinks) {
  NameTry attempt;
  attempt.Name = name;
  attempt.Path = WithTrailingDelimiter(dir) + name;
  const bool isDir = platform::DirectoryExists(attempt.Path);
  if (isDir || platform::FileExists(attempt.Path))
    attempt.StoredName = StoredName(dir, name);
  if (isDir) {
    attempt.Answer = NameTry::Result::kDirectory;
  } else if (attempt.StoredName.empty()) {
    attempt.Answer = NameTry::Result::kMissing;
  } else if (!platform::GetFileIdentity(attempt.Path)) {
    // A link that leads nowhere: the system finds no file here.
    attempt.Answer = NameTry::Result::kBrokenLink;
    // Followed from the stored name, so the chain starts with the entry as the directory spells
    // it.
    brokenLinks = FollowLinks(attempt.StoredPath());
  } else if (!EndsInCommandExtension(name, rules)) {
    attempt.Answer = NameTry::Result::kNoExtension;
  } else {
    attempt.Answer = platform::MayExecute(attempt.Path) ? NameTry::Result::kRuns
                                                        : NameTry::Result::kNotExecutable;
  }
  return attempt;
}

// Why a directory cannot be searched, as SearchStep's SkipCode and SkipText;
// false when it can.
bool Unsearchable(const std::string& dir, SearchStep& step) {
  const platform::DirectoryCheck check = platform::CheckDirectory(dir);
  switch (check.Kind) {
    case platform::DirectoryCheck::kMissing:
      step.SkipCode = "missing";
      step.SkipText = "missing: " + check.Reason;
      return true;
    case platform::DirectoryCheck::kNotDirectory:
      step.SkipCode = "not-a-directory";
      step.SkipText = "not a directory";
      return true;
    case platform::DirectoryCheck::kUnreachable:
      step.SkipCode = "unreachable";
      step.SkipText = "unreachable: " + check.Reason;
      return true;
    case platform::DirectoryCheck::kDirectory:
      break;
  }
  // A directory that exists may still refuse a search; that gets a code of its own, apart from
  // missing and unreachable.
  if (check.Searchable) return false;
  step.SkipCode = "not-searchable";
  step.SkipText = "not searchable: " + check.SearchReason;
  return true;
}

// The places in order, each with its directory or its reason to be skipped;
// no names asked yet. Repeats are judged as the -x directory list judges them.
std::vector<SearchStep> Places(const SearchRules& rules) {
  std::vector<SearchStep> steps;
  // Maps a directory's identity key to the index of the place that first named it; 0 stands for
  // the current directory searched ahead of PATH.
  std::unordered_map<std::string, std::int32_t> seen;
  auto place = [&](std::int32_t index, const std::string& piece, const std::string& dir) {
    SearchStep step;
    step.Index = index;
    step.Piece = piece;
    // The key comes from the spelling before InFull, so "." and the current directory's full path
    // stay two places. emplace leaves an earlier entry alone, so at->second is the first place: in
    // "/a", "/b", "/a/" the third step says "same directory as piece 1". A missing directory is
    // recorded too, and its repeat is called a duplicate.
    const auto [at, fresh] =
        seen.emplace(DirIdentityKey(WithTrailingDelimiter(dir), rules.CaseSensitive), index);
    if (!fresh) {
      step.SkipCode = "duplicate";
      step.SkipText = at->second == 0 ? "the current directory again, searched first"
                                      : "same directory as piece " + std::to_string(at->second);
    } else if (!Unsearchable(InFull(dir, rules.CurrentDir), step)) {
      // Dir is filled only for a place that can be searched; ExplainCommand and FirstRunnable skip
      // a step by its empty Dir.
      step.Dir = InFull(dir, rules.CurrentDir);
    }
    steps.push_back(std::move(step));
  };
  if (rules.CurrentDirFirst) {
    place(0, "", rules.CurrentDir);
    steps.back().Note = "the current directory, searched first";
  }
  std::int32_t index = 0;
  for (const std::string& piece : SplitSearchPath(rules.PathValue)) {
    // Counted before the empty check, so the numbers match positions in PATH: in "/x", "", "/y"
    // the last is piece 3 even when the empty one is skipped.
    ++index;
    if (piece.empty() && !rules.EmptyIsCurrentDir) {
      SearchStep& step = steps.emplace_back();
      step.Index = index;
      step.SkipCode = "empty";
      step.SkipText = "empty";
      continue;
    }
    place(index, piece, piece.empty() ? rules.CurrentDir : piece);
    // A skipped piece gets no note, since its SkipText already says what matters.
    if (!steps.back().SkipCode.empty()) continue;
    if (piece.empty())
      steps.back().Note = "the current directory";
    else if (IsRelativePiece(piece))
      steps.back().Note = "relative: depends on the current directory";
  }
  return steps;
}

// The first copy of a command that runs, for an interpreter env looks up.
std::string FirstRunnable(const std::string& name, const SearchRules& rules) {
  // Ask needs somewhere to put a broken chain; here only a copy that runs counts, so it is not
  // looked at.
  std::optional<LinkChain> unused;
  for (const SearchStep& step : Places(rules)) {
    if (step.Dir.empty()) continue;
    for (const std::string& tried : NamesTried(name, rules)) {
      const NameTry attempt = Ask(step.Dir, tried, rules, unused);
      if (attempt.Answer == NameTry::Result::kRuns) return attempt.StoredPath();
    }
  }
  return {};
}

// Gives nullopt when the file cannot be read or has no interpreter line. Otherwise the line is
// returned even if its program cannot be run, and Found then stays empty.
std::optional<ScriptInterpreter> FindInterpreter(const std::string& file,
                                                 const SearchRules& rules) {
  std::string bytes, reason;
  if (!platform::ReadFirstBytes(file, kInterpreterLineBytes, bytes, reason)) return std::nullopt;
  std::optional<InterpreterLine> line = ParseInterpreterLine(bytes);
  if (!line) return std::nullopt;
  ScriptInterpreter found;
  found.Line = std::move(*line);
  // Refers to the moved-to copy in found; line itself has been moved from and must not be read
  // after this.
  const InterpreterLine& l = found.Line;
  found.Program = l.ViaEnv ? l.Command : l.Interpreter;
  if (found.Program.empty()) return found;
  // env runs a name with a slash as it stands, as the system runs the
  // interpreter itself; any other name is looked up on PATH.
  const bool direct = !l.ViaEnv || found.Program.find('/') != std::string::npos;
  if (!direct)
    found.Found = FirstRunnable(found.Program, rules);
  else if (platform::MayExecute(InFull(found.Program, rules.CurrentDir)))
    found.Found = InFull(found.Program, rules.CurrentDir);
  return found;
}

}  // namespace

const char* NameTryResultName(NameTry::Result result) {
  switch (result) {
    case NameTry::Result::kRuns: return "runs";
    case NameTry::Result::kMissing: return "missing";
    case NameTry::Result::kDirectory: return "directory";
    case NameTry::Result::kNotExecutable: return "not-executable";
    case NameTry::Result::kNoExtension: return "no-command-extension";
    case NameTry::Result::kBrokenLink: return "broken-link";
  }
  // Reached only by a value outside the enumeration, as the switch covers the named results
  // without a default.
  return "missing";
}

const char* LinkEndName(LinkChain::End end) {
  switch (end) {
    case LinkChain::End::kFile: return "file";
    case LinkChain::End::kDangling: return "dangling";
    case LinkChain::End::kLoop: return "loop";
    case LinkChain::End::kUnreadable: return "unreadable";
  }
  return "file";
}

SearchRules SystemSearchRules(const std::string& pathValue, bool caseSensitive) {
  SearchRules rules;
  rules.PathValue = pathValue;
  rules.CurrentDir = platform::GetCurrentDir();
  rules.EmptyIsCurrentDir = platform::EmptyPathPieceIsCurrentDir();
  rules.CurrentDirFirst = platform::CommandSearchStartsInCurrentDir();
  rules.UseExtensions = platform::CommandsHaveExtensions();
  if (rules.UseExtensions) rules.Extensions = CommandExtensions(platform::GetEnvVar("PATHEXT"));
  rules.ReadInterpreterLine = platform::ScriptsRunByInterpreterLine();
  rules.CaseSensitive = caseSensitive;
  return rules;
}

// The order returned is the order tried within one directory, so it decides which of two forms
// there runs first.
std::vector<std::string> NamesTried(const std::string& name, const SearchRules& rules) {
  if (!rules.UseExtensions) return {name};
  return WithCommandExtensions({name}, rules.Extensions);
}

// Walks one link at a time, so each hop can be shown. Final is the last path reached, however the
// walk ended.
LinkChain FollowLinks(const std::string& path) {
  LinkChain chain;
  std::set<std::string> seen{path};
  std::string current = path;
  while (platform::IsSymbolicLink(current)) {
    // Tested before the next link is read, so 40 hops are kept and a further link ends the walk as
    // a loop. This also stops a cycle whose spelling keeps changing, which the seen set cannot
    // notice.
    if (static_cast<int>(chain.Hops.size()) == kMaxLinkHops) {
      chain.Ending = LinkChain::End::kLoop;
      break;
    }
    LinkHop hop;
    hop.Link = current;
    // The unreadable link is not added as a hop; it stays in current and so becomes Final.
    if (!platform::ReadLinkTarget(current, hop.Target, chain.Reason)) {
      chain.Ending = LinkChain::End::kUnreadable;
      break;
    }
    // A relative target counts from the directory holding the link, not from the process's current
    // directory.
    hop.Resolved = InFull(hop.Target, DirOf(current));
    current = hop.Resolved;
    chain.Hops.push_back(std::move(hop));
    // For a -> b -> a, the second hop returns to a, already in seen: two hops are recorded and
    // Final is a.
    if (!seen.insert(current).second) {
      chain.Ending = LinkChain::End::kLoop;
      break;
    }
  }
  chain.Final = current;
  // Only a walk that ended by itself is checked for a target that does not exist; a loop or
  // unreadable link keeps its own ending.
  if (chain.Ending == LinkChain::End::kFile && !platform::GetFileIdentity(current))
    chain.Ending = LinkChain::End::kDangling;
  return chain;
}

// The search goes on past the first copy that runs, so Found holds the shadowed copies too, in
// search order with the winner in front.
Explanation ExplainCommand(const std::string& name, const SearchRules& rules) {
  Explanation e;
  e.Name = name;
  e.Steps = Places(rules);
  for (SearchStep& step : e.Steps) {
    if (step.Dir.empty()) continue;
    for (const std::string& tried : NamesTried(name, rules)) {
      // Fresh for each name tried, so a chain from one try is not recorded again for the next.
      std::optional<LinkChain> broken;
      step.Tries.push_back(Ask(step.Dir, tried, rules, broken));
      if (broken) step.BrokenLinks.push_back(std::move(*broken));
      if (step.Tries.back().Answer == NameTry::Result::kRuns)
        e.Found.push_back(step.Tries.back().StoredPath());
    }
  }
  // Must stay ahead of what follows, which takes Found.front().
  if (!e.Runs()) return e;
  e.Links = FollowLinks(e.Found.front());
  // Read from the end of the chain, where the script's text is, while the alias data below is read
  // from the found entry itself.
  if (rules.ReadInterpreterLine) e.Interpreter = FindInterpreter(e.Links.Final, rules);
  std::string data, reason;
  if (platform::ReadReparseData(e.Found.front(), data, reason)) e.Alias = ParseAppExecLink(data);
  for (const std::string& copy : e.Found)
    e.Versions.push_back(CopyVersion{copy, GetVersionBlock(copy)});
  return e;
}

}  // namespace pathenv

namespace pathenv {

// Returns advice only and runs nothing; the wording follows the kind of shell that
// platform::CommandShell reports.
std::string ShellTakeOverHint(const std::string& name) {
  if (platform::CommandShell() == platform::ShellKind::kWindows)
    return "A PowerShell alias, function or cmdlet, or a doskey macro in cmd, can still take "
           "over: Get-Command " + name + " -All shows them.";
  return "An alias, a function, a built-in or the shell's remembered path can still take over: "
         "type -a " + name + " shows them; hash -r forgets remembered paths.";
}

}  // namespace pathenv
