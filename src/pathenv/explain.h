#pragma once
// --explain: the command search for one name, step by step, as the system
// makes it, and what the file that runs turns out to be. Computed apart
// from printing; report/explain_output writes it.
#include <optional>
#include <string>
#include <vector>

#include "pathenv/app_alias.h"
#include "pathenv/interpreter_line.h"
#include "versioninfo/version_info_str.h"

namespace pathenv {

// One symbolic link on the way to the real file.
struct LinkHop {
  std::string Link;      // the link's full name
  std::string Target;    // as the link holds it
  std::string Resolved;  // made full against the link's directory
};

struct LinkChain {
  enum class End : int { kFile, kDangling, kLoop, kUnreadable };
  std::vector<LinkHop> Hops;
  End Ending = End::kFile;
  std::string Reason;  // kUnreadable: the system's reason
  std::string Final;   // the last name reached
};

// The JSON name: "file", "dangling", "loop", "unreadable".
const char* LinkEndName(LinkChain::End end);

// One name asked in one directory, and the answer.
struct NameTry {
  enum class Result : int {
    kRuns,          // a command this user may run
    kMissing,       // no such entry
    kDirectory,     // a directory of that name
    kNotExecutable, // a file this user may not run (Linux)
    kNoExtension,   // a file without a command extension (Windows)
    kBrokenLink,    // a symbolic link that leads to no file (dangling or looping)
  };
  std::string Name;  // the name asked ("tool.EXE")
  std::string Path;  // the full name asked
  // The entry's name as the directory keeps it and a listing shows it (on
  // Windows "tool.exe" for "TOOL.EXE" asked, a long name for a short one);
  // empty when there is no entry.
  std::string StoredName;
  Result Answer = Result::kMissing;

  // Path with the entry's name as stored.
  std::string StoredPath() const {
    return Path.substr(0, Path.size() - Name.size()) + StoredName;
  }
  bool StoredOtherwise() const { return !StoredName.empty() && StoredName != Name; }
};

// The JSON name of a result: "runs", "missing", "directory",
// "not-executable", "no-command-extension", "broken-link".
const char* NameTryResultName(NameTry::Result result);

// One place of the search: a piece of PATH (or Windows' current directory,
// searched first), skipped with the reason or searched.
struct SearchStep {
  std::int32_t Index = 0;  // the piece's number from 1; 0 for the current directory first
  std::string Piece;       // as written
  std::string Dir;         // the directory asked ("" when skipped)
  // A short stable name for why the piece was passed over: "empty",
  // "duplicate", "missing", "not-a-directory", "unreachable",
  // "not-searchable"; empty when it was searched.
  std::string SkipCode;
  std::string SkipText;  // for people: "missing: No such file or directory"
  // Worth knowing about a searched piece: "empty: the current directory",
  // "relative: depends on the current directory".
  std::string Note;
  std::vector<NameTry> Tries;
  std::vector<LinkChain> BrokenLinks;  // the chain of each broken-link try, in order
};

// A script's interpreter and where it is found.
struct ScriptInterpreter {
  InterpreterLine Line;
  std::string Program;  // what runs: the interpreter, or env's command
  std::string Found;    // its full name; empty when it is not found or may not run
};

// A copy's version block, for the runner and every shadowed copy.
struct CopyVersion {
  std::string Path;
  std::optional<TVersionBlock> Block;
};

struct Explanation {
  std::string Name;
  std::vector<SearchStep> Steps;
  std::vector<std::string> Found;  // every copy that runs (as stored), in search order; the first runs
  LinkChain Links;                 // of the first
  std::optional<ScriptInterpreter> Interpreter;
  std::optional<AppAlias> Alias;
  std::vector<CopyVersion> Versions;  // the first's, then each shadowed copy's

  bool Runs() const { return !Found.empty(); }
};

// Where and how the search goes: the PATH value, the current directory, and
// the system's rules (platform::EmptyPathPieceIsCurrentDir,
// CommandSearchStartsInCurrentDir, CommandsHaveExtensions), with PATHEXT's
// extensions on Windows. Tests pass their own.
struct SearchRules {
  std::string PathValue;
  std::string CurrentDir;
  bool EmptyIsCurrentDir = false;
  bool CurrentDirFirst = false;
  bool UseExtensions = false;
  std::vector<std::string> Extensions;  // ".COM", ".EXE", ...
  bool ReadInterpreterLine = false;
  bool CaseSensitive = false;  // how pieces compare when one repeats another
};

// The rules of this system for PATH's value and the current directory.
SearchRules SystemSearchRules(const std::string& pathValue, bool caseSensitive);

// The names tried for name in one directory: the name itself and, on
// Windows when its extension is none of them, the name with each extension.
std::vector<std::string> NamesTried(const std::string& name, const SearchRules& rules);

// The search for name, the link chain of the copy that runs, its #! line
// (where the system reads one) with the interpreter found as env would find
// it, an App Execution Alias, and the version blocks.
Explanation ExplainCommand(const std::string& name, const SearchRules& rules);

// Follows dir/name's symbolic links hop by hop (at most 40, as Linux does).
LinkChain FollowLinks(const std::string& path);

}  // namespace pathenv

namespace pathenv {

// The closing note: what of the shell's own can still stand before the file
// that runs, and the command that shows it there ("type -a NAME"; on Windows
// "Get-Command NAME -All").
std::string ShellTakeOverHint(const std::string& name);

}  // namespace pathenv
