/*
 * Turns finished PATH check results into output, in the listing format chosen in the parameters:
 * coloured text, JSON Lines, or bare names ended by NUL. The writers judge nothing themselves;
 * they map each finding's severity to a colour or a level name and keep the order they are given.
 * Each JSON record is built whole in its own writer and then sent to DataOutput() in one call,
 * while text goes out piece by piece through the console functions.
 */
#include "report/path_check_output.h"

#include "console/console.h"
#include "console/output.h"
#include "report/json_listing.h"
#include "report/result_output.h"
#include "support/json_writer.h"
#include "support/strings.h"
#include "text/terminal_safe.h"

namespace report {

namespace {

using pathenv::PathIssue;
using pathenv::PathPieceCheck;
using pathenv::Severity;

// A severity without a case of its own falls to the default and shows red, so a newly added level
// looks grave until it is listed here.
TConsoleColors SeverityColors(Severity severity) {
  switch (severity) {
    case Severity::kOk:
      return {ConColor::Green, NoColor};
    case Severity::kNote:
      return {NoColor, NoColor};
    case Severity::kWarning:
      return {ConColor::Yellow, NoColor};
    case Severity::kBroken:
    case Severity::kUnsafe:
    default:
      return {ConColor::Red, NoColor};
  }
}

// The levels the JSON records had before severities ("ok", "warning",
// "error"), and "note" for the notes that came with them.
const char* LevelName(Severity severity) {
  // Relies on the order of the Severity values: kBroken and whatever ranks above it become
  // "error", while lower levels keep their severity name.
  return severity >= Severity::kBroken ? "error" : pathenv::SeverityName(severity);
}

std::string JsonPathPieceLine(std::int32_t index, const PathPieceCheck& check) {
  TJsonWriter w;
  w.BeginObject().Key("index").Int(index).Key("piece");
  WriteJsonPath(w, check.Piece);
  bool ok = true;
  // Only kOk keeps this true, so a single note already makes "ok" false; a piece without issues
  // gives true.
  for (const PathIssue& issue : check.Issues) ok = ok && issue.Level == Severity::kOk;
  w.Key("ok").Bool(ok).Key("severity").String(pathenv::SeverityName(pathenv::WorstOf(check)));
  w.Key("states").BeginArray();
  // Each state has both keys: a broken one gets level "error" beside its own severity name, so
  // consumers of the older key still find the value they know.
  for (const PathIssue& issue : check.Issues) {
    w.BeginObject().Key("state").String(issue.Code).Key("level").String(LevelName(issue.Level));
    w.Key("severity").String(pathenv::SeverityName(issue.Level));
    w.Key("message").String(issue.Text).EndObject();
  }
  w.EndArray().EndObject();
  return "{\"type\":\"path_piece\",\"data\":" + w.Text() + "}\n";
}

// Shared by the text line and the JSON message, so both word a finding alike. The text is raw
// here; the text writer escapes it for the terminal afterwards.
std::string ShadowText(const pathenv::ShadowFinding& finding) {
  return finding.Path + " shadows " + finding.Shadowed;
}

std::string JsonShadowLine(const pathenv::ShadowFinding& finding) {
  TJsonWriter w;
  w.BeginObject().Key("piece").Int(finding.Piece).Key("path");
  WriteJsonPath(w, finding.Path);
  w.Key("shadowed_piece").Int(finding.ShadowedPiece).Key("shadowed");
  WriteJsonPath(w, finding.Shadowed);
  w.Key("severity").String(pathenv::SeverityName(finding.Level));
  w.Key("message").String(ShadowText(finding)).EndObject();
  return "{\"type\":\"shadow\",\"data\":" + w.Text() + "}\n";
}

}  // namespace

void WriteJsonState(TJsonWriter& w, const PathIssue& issue) {
  w.BeginObject().Key("state").String(issue.Code);
  w.Key("severity").String(pathenv::SeverityName(issue.Level));
  w.Key("message").String(issue.Text).EndObject();
}

void WritePathValueIssues(const std::vector<PathIssue>& issues, const TAppParams& p) {
  // With -0 the output consists of names only, and a message among them would be read as one more
  // path.
  if (p.ListingFormat == lfPrint0) return;
  for (const PathIssue& issue : issues) {
    if (p.ListingFormat != lfJson) {
      WriteColoredTextLn(issue.Text, SeverityColors(issue.Level));
      continue;
    }
    TJsonWriter w;
    WriteJsonState(w, issue);
    DataOutput().WriteBytes("{\"type\":\"path_value\",\"data\":" + w.Text() + "}\n");
  }
}

void WriteShadowFindings(const std::vector<pathenv::ShadowFinding>& findings,
                         const TAppParams& p) {
  if (p.ListingFormat == lfPrint0) return;
  const bool escape = OutsideTextNeedsEscaping();
  for (const pathenv::ShadowFinding& finding : findings) {
    if (p.ListingFormat == lfJson) {
      DataOutput().WriteBytes(JsonShadowLine(finding));
      continue;
    }
    const std::string text = ShadowText(finding);
    WriteColoredTextLn(escape ? TerminalSafeText(text) : text, SeverityColors(finding.Level));
  }
}

void WritePathCheck(const std::vector<PathPieceCheck>& checks, const TAppParams& p) {
  const bool escape = OutsideTextNeedsEscaping();
  for (std::size_t i = 0; i < checks.size(); ++i) {
    if (p.ListingFormat == lfJson) {
      // Indexes count from 1, so checks[0] is written as index 1, matching the numbers of the text
      // lines.
      DataOutput().WriteBytes(JsonPathPieceLine(static_cast<std::int32_t>(i) + 1, checks[i]));
      continue;
    }
    if (p.ListingFormat == lfPrint0) {
      WriteNulTerminated(checks[i].Piece);
      continue;
    }
    std::string line = escape ? TerminalSafeText(checks[i].Piece) : checks[i].Piece;
    // Padding to two places keeps the pieces aligned up to 99: i = 0 gives " 1.  " and i = 9 gives
    // "10.  ".
    if (p.ShowFileNumbers)
      line = PadLeft(FormatThousands(static_cast<std::int64_t>(i) + 1), 2, ' ') + ".  " + line;
    // The separator follows the piece even when it has no issues; the line break comes only after
    // the loop over them.
    Output().Write(line + p.ListSeparator);
    const auto& issues = checks[i].Issues;
    for (std::size_t k = 0; k < issues.size(); ++k) {
      if (k > 0) Output().Write(", ");
      // A parent's name comes from the piece: as safe on a terminal as the piece.
      const std::string text = escape ? TerminalSafeText(issues[k].Text) : issues[k].Text;
      if (issues[k].Level == Severity::kNote)
        Output().Write(text);
      else
        WriteColoredText(text, SeverityColors(issues[k].Level));
    }
    Output().WriteLn();
  }
}

}  // namespace report
