/*
 * Turns finished explanations of name searches into coloured text, JSON lines or NUL-terminated
 * paths. WriteExplanations picks the form for each name; the text and JSON branches then walk the
 * same Explanation in the same order: steps, answer, links, interpreter, versions. Nothing is
 * searched here, and the explanations are only read. Both branches rely on the front of Found
 * being the file that runs, with the shadowed copies after it, and on the front of Versions being
 * the runner's. The text branch passes names through Safe, while the JSON branch leaves them to
 * the JSON writer.
 */
#include "report/explain_output.h"

#include "console/console.h"
#include "console/output.h"
#include "report/json_listing.h"
#include "report/result_output.h"
#include "support/json_writer.h"
#include "text/terminal_safe.h"

namespace report {

namespace {

using pathenv::Explanation;
using pathenv::LinkChain;
using pathenv::NameTry;
using pathenv::SearchStep;

// Green marks what runs, yellow a skipped place, red a search or link that fails, and dark grey a
// copy that never gets its turn.
constexpr TConsoleColors kGood{ConColor::Green, NoColor};
constexpr TConsoleColors kPassed{ConColor::Yellow, NoColor};
constexpr TConsoleColors kBad{ConColor::Red, NoColor};
constexpr TConsoleColors kShadowed{ConColor::DarkGray, NoColor};

// Outside text (names, link targets, version strings) as the terminal may
// show it.
std::string Safe(std::string_view text) {
  return OutsideTextNeedsEscaping() ? TerminalSafeText(text) : std::string(text);
}

// A copy's version in one phrase: its FileVersion string, with the fixed
// part's number when that says otherwise.
std::string VersionSummary(const pathenv::CopyVersion& copy) {
  if (!copy.Block) return "no version block";
  std::string fixed;
  if (copy.Block->FixedInfoPresent) {
    const auto& f = copy.Block->FixedFileInfo;
    fixed = VersionNumber(f.dwFileVersionMS, f.dwFileVersionLS);
  }
  const std::string& text = copy.Block->Item.FileVersion;
  if (text.empty()) return fixed.empty() ? "no file version" : fixed;
  return fixed.empty() || fixed == text ? text : text + " (" + fixed + ")";
}

// Compares the blocks as rendered text, so any difference VersionBlockText shows counts, not just
// the version number. Two copies without a block are the same; one with and one without differ.
bool SameVersion(const pathenv::CopyVersion& a, const pathenv::CopyVersion& b) {
  if (!a.Block || !b.Block) return !a.Block && !b.Block;
  return VersionBlockText(*a.Block) == VersionBlockText(*b.Block);
}

const char* TryText(NameTry::Result result) {
  switch (result) {
    case NameTry::Result::kRuns: return "runs";
    case NameTry::Result::kMissing: return "missing";
    case NameTry::Result::kDirectory: return "a directory";
    case NameTry::Result::kNotExecutable: return "not executable";
    case NameTry::Result::kNoExtension: return "no command extension";
    case NameTry::Result::kBrokenLink: return "a broken link";
  }
  // Reached only by a value outside the enumerators; the switch has no default, so a compiler can
  // warn when a new result is not handled.
  return "missing";
}

void WriteLinkChain(const LinkChain& chain, const char* indent) {
  for (const pathenv::LinkHop& hop : chain.Hops) {
    std::string line = std::string(indent) + "link: " + Safe(hop.Link) + " -> " + Safe(hop.Target);
    // The resolved path is added only when it says more than the target as stored in the link.
    if (hop.Resolved != hop.Target) line += " (" + Safe(hop.Resolved) + ")";
    Output().WriteLn(line);
  }
  switch (chain.Ending) {
    case LinkChain::End::kFile:
      // A file reached without any link has no hops and prints nothing here, so callers need not
      // test for links first.
      if (!chain.Hops.empty()) Output().WriteLn(std::string(indent) + "real file: " + Safe(chain.Final));
      break;
    case LinkChain::End::kDangling:
      WriteColoredTextLn(std::string(indent) + "dangling: " + Safe(chain.Final) + " does not exist",
                         kBad);
      break;
    case LinkChain::End::kLoop:
      WriteColoredTextLn(std::string(indent) + "loop: the links come back to " + Safe(chain.Final),
                         kBad);
      break;
    case LinkChain::End::kUnreadable:
      WriteColoredTextLn(std::string(indent) + "unreadable link " + Safe(chain.Final) + ": " +
                             chain.Reason, kBad);
      break;
  }
}

void WriteStep(const SearchStep& step) {
  // Step 0 is shown by its directory, not its piece; in later steps an empty piece is spelled out,
  // as it would otherwise leave a blank before the colon.
  const std::string place = step.Index == 0 ? Safe(step.Dir)
                            : step.Piece.empty() ? "(empty)" : Safe(step.Piece);
  Output().Write("  " + std::to_string(step.Index) + ". " + place + ": ");
  // A skipped place ends its line here: its note, names and broken links are not printed.
  if (!step.SkipCode.empty()) {
    WriteColoredTextLn("skipped, " + Safe(step.SkipText), kPassed);
    return;
  }
  if (!step.Note.empty()) Output().Write(step.Note + "; ");
  for (std::size_t i = 0; i < step.Tries.size(); ++i) {
    const NameTry& attempt = step.Tries[i];
    if (i > 0) Output().Write(", ");
    std::string text = Safe(attempt.Name) + " " + TryText(attempt.Answer);
    if (attempt.StoredOtherwise()) text += " (" + Safe(attempt.StoredName) + ")";
    if (attempt.Answer == NameTry::Result::kRuns)
      WriteColoredText(text, kGood);
    else
      Output().Write(text);
  }
  Output().WriteLn();
  for (const LinkChain& chain : step.BrokenLinks) WriteLinkChain(chain, "       ");
}

void WriteInterpreter(const pathenv::ScriptInterpreter& found) {
  Output().WriteLn("  script: #!" + Safe(found.Line.Line));
  // EnvSplits matters only when the line goes through env; a direct interpreter ignores it.
  const std::string what = found.Line.ViaEnv ? (found.Line.EnvSplits ? "env -S runs " : "env runs ")
                                             : "interpreter ";
  // An empty Program has to be tested first: Found is then no use, and the "not found" message
  // would have no name to show.
  if (found.Program.empty()) {
    WriteColoredTextLn("  " + what + "nothing: the line names no command", kBad);
  } else if (found.Found.empty()) {
    WriteColoredTextLn("  " + what + Safe(found.Program) + ": not found", kBad);
  } else {
    Output().Write("  " + what + Safe(found.Program) + ": ");
    WriteColoredTextLn(Safe(found.Found), kGood);
  }
}

// Compares each shadowed copy with the runner and reports only those that differ. A runner without
// a block prints no version text but is still compared: against a copy whose version is 1.2 the
// line says "no version block runs, 1.2 in" and that copy's path.
void WriteVersions(const Explanation& e) {
  if (e.Versions.empty()) return;
  const pathenv::CopyVersion& runner = e.Versions.front();
  if (runner.Block) Output().WriteLn("  version:\n" + Safe(VersionBlockText(*runner.Block)));
  for (std::size_t i = 1; i < e.Versions.size(); ++i) {
    if (SameVersion(runner, e.Versions[i])) continue;
    Output().WriteLn("  versions differ: " + Safe(VersionSummary(runner)) + " runs, " +
                     Safe(VersionSummary(e.Versions[i])) + " in " + Safe(e.Versions[i].Path));
  }
}

void WriteExplanationText(const Explanation& e) {
  Output().WriteLn(Safe(e.Name));
  for (const SearchStep& step : e.Steps) WriteStep(step);
  // Leaving here keeps Found.front() below from being read when nothing runs; the links, versions
  // and closing note are left out too.
  if (!e.Runs()) {
    WriteColoredTextLn("  not found: no place holds a " + Safe(e.Name) + " that runs", kBad);
    return;
  }
  Output().Write("  runs: ");
  WriteColoredTextLn(Safe(e.Found.front()), kGood);
  for (std::size_t i = 1; i < e.Found.size(); ++i) {
    Output().Write("  shadows: ");
    WriteColoredTextLn(Safe(e.Found[i]), kShadowed);
  }
  WriteLinkChain(e.Links, "  ");
  if (e.Alias)
    Output().WriteLn("  App Execution Alias of " + Safe(e.Alias->AppUserModelId) + ": " +
                     Safe(e.Alias->Target));
  if (e.Interpreter) WriteInterpreter(*e.Interpreter);
  WriteVersions(e);
  Output().WriteLn("  note: " + Safe(pathenv::ShellTakeOverHint(e.Name)));
}


void WritePathOrNull(TJsonWriter& w, const char* key, const std::string& path) {
  w.Key(key);
  if (path.empty())
    w.Null();
  else
    WriteJsonPath(w, path);
}

void WriteJsonLinks(TJsonWriter& w, const LinkChain& chain) {
  w.BeginObject().Key("hops").BeginArray();
  for (const pathenv::LinkHop& hop : chain.Hops) {
    w.BeginObject().Key("link");
    WriteJsonPath(w, hop.Link);
    w.Key("target");
    WriteJsonPath(w, hop.Target);
    w.Key("resolved");
    WriteJsonPath(w, hop.Resolved);
    w.EndObject();
  }
  w.EndArray().Key("end").String(pathenv::LinkEndName(chain.Ending)).Key("final");
  WriteJsonPath(w, chain.Final);
  if (chain.Ending == LinkChain::End::kUnreadable) w.Key("reason").String(chain.Reason);
  w.EndObject();
}

// Unlike the text form, a skipped step still writes its "names" and "broken_links" arrays, so
// those keys are present in every step. "skipped" holds null or the code, and "reason" follows
// only with a code.
void WriteJsonStep(TJsonWriter& w, const SearchStep& step) {
  w.BeginObject().Key("index").Int(step.Index).Key("piece");
  WriteJsonPath(w, step.Piece);
  WritePathOrNull(w, "dir", step.Dir);
  w.Key("skipped");
  if (step.SkipCode.empty())
    w.Null();
  else
    w.String(step.SkipCode).Key("reason").String(step.SkipText);
  if (!step.Note.empty()) w.Key("note").String(step.Note);
  w.Key("names").BeginArray();
  for (const NameTry& attempt : step.Tries) {
    w.BeginObject().Key("name");
    WriteJsonPath(w, attempt.Name);
    w.Key("path");
    WriteJsonPath(w, attempt.Path);
    if (attempt.StoredOtherwise()) {
      w.Key("stored");
      WriteJsonPath(w, attempt.StoredName);
    }
    w.Key("result").String(pathenv::NameTryResultName(attempt.Answer)).EndObject();
  }
  w.EndArray().Key("broken_links").BeginArray();
  for (const LinkChain& chain : step.BrokenLinks) WriteJsonLinks(w, chain);
  w.EndArray().EndObject();
}

void WriteJsonInterpreter(TJsonWriter& w, const pathenv::ScriptInterpreter& found) {
  const pathenv::InterpreterLine& l = found.Line;
  w.BeginObject().Key("line").String(l.Line).Key("interpreter");
  WriteJsonPath(w, l.Interpreter);
  w.Key("argument");
  // Null means the line has no argument at all, which stays distinct from an argument that is an
  // empty string.
  if (l.Argument)
    w.String(*l.Argument);
  else
    w.Null();
  w.Key("env").Bool(l.ViaEnv).Key("env_split").Bool(l.EnvSplits).Key("command");
  WriteJsonPath(w, found.Program);
  w.Key("args").BeginArray();
  for (const std::string& arg : l.CommandArgs) w.String(arg);
  w.EndArray();
  WritePathOrNull(w, "found", found.Found);
  w.EndObject();
}

// Writes its keys whether or not the name runs, so a reader can rely on them: "runs" and "links"
// become null and the lists may be empty. It adds to the object JsonExplainLine has open and must
// leave that open.
void WriteJsonAnswer(TJsonWriter& w, const Explanation& e) {
  WritePathOrNull(w, "runs", e.Runs() ? e.Found.front() : std::string());
  w.Key("shadowed").BeginArray();
  // Starting at 1 also covers an empty Found, where the loop does not run and the array stays
  // empty.
  for (std::size_t i = 1; i < e.Found.size(); ++i) WriteJsonPath(w, e.Found[i]);
  w.EndArray().Key("links");
  if (e.Runs())
    WriteJsonLinks(w, e.Links);
  else
    w.Null();
  w.Key("interpreter");
  if (e.Interpreter)
    WriteJsonInterpreter(w, *e.Interpreter);
  else
    w.Null();
  w.Key("app_alias");
  if (e.Alias) {
    w.BeginObject().Key("package").String(e.Alias->PackageId);
    w.Key("app").String(e.Alias->AppUserModelId).Key("target");
    WriteJsonPath(w, e.Alias->Target);
    w.EndObject();
  } else {
    w.Null();
  }
  w.Key("versions").BeginArray();
  for (const pathenv::CopyVersion& copy : e.Versions) {
    w.BeginObject().Key("path");
    WriteJsonPath(w, copy.Path);
    // The first entry is compared with itself, so the runner's own entry is always true.
    w.Key("same_as_runner").Bool(SameVersion(e.Versions.front(), copy)).Key("version");
    if (copy.Block)
      WriteVersion(w, *copy.Block);
    else
      w.Null();
    w.EndObject();
  }
  w.EndArray();
}

// Builds one complete line, ending in a newline, so that each name can be parsed by itself. The
// shell note is written even for a name that was not found, where the text form leaves it out.
std::string JsonExplainLine(const Explanation& e) {
  TJsonWriter w;
  w.BeginObject().Key("name");
  WriteJsonPath(w, e.Name);
  w.Key("found").Bool(e.Runs()).Key("steps").BeginArray();
  for (const SearchStep& step : e.Steps) WriteJsonStep(w, step);
  w.EndArray();
  WriteJsonAnswer(w, e);
  w.Key("shell_note").String(pathenv::ShellTakeOverHint(e.Name)).EndObject();
  return "{\"type\":\"explain\",\"data\":" + w.Text() + "}\n";
}

}  // namespace

void WriteExplanations(const std::vector<Explanation>& explanations, const TAppParams& p) {
  for (std::size_t i = 0; i < explanations.size(); ++i) {
    const Explanation& e = explanations[i];
    if (p.ListingFormat == lfJson) {
      DataOutput().WriteBytes(JsonExplainLine(e));
    } else if (p.ListingFormat == lfPrint0) {
      // A name that does not run writes nothing, so the number of paths can be smaller than the
      // number of names.
      if (e.Runs()) WriteNulTerminated(e.Found.front());
    } else {
      // The blank line goes before every block but the first, which leaves none at the end.
      if (i > 0) Output().WriteLn();
      WriteExplanationText(e);
    }
  }
}

}  // namespace report
