#include "report/path_check_output.h"

#include "console/console.h"
#include "console/output.h"
#include "report/json_listing.h"
#include "report/result_output.h"
#include "support/json_writer.h"
#include "support/strings.h"
#include "text/terminal_safe.h"

namespace {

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

}  // namespace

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
