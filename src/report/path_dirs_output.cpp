#include "report/path_dirs_output.h"

#include <utility>

#include "report/json_listing.h"
#include "pathenv/path_list.h"
#include "report/result_output.h"
#include "console/color_parser.h"
#include "console/output.h"
#include "platform/process.h"
#include "support/strings.h"
#include "text/terminal_safe.h"

namespace {

// The colours of a whole line, by what the directory is.
TConsoleColors LineColors(const std::string& line, const std::string& systemDir) {
  if (ContainsText(line, systemDir)) return {ConColor::Yellow, NoColor};
  if (ContainsText(line, "\\Program Files (x86)")) return {ConColor::Cyan, NoColor};
  if (ContainsText(line, "\\Program Files")) return {ConColor::Green, NoColor};
  if (ContainsText(line, "\\ConEmu")) return {ConColor::White, ConColor::DarkGreen};
  return {NoColor, NoColor};
}

}  // namespace

void WritePathDirs(const std::string& pathValue, const TAppParams& p, const std::string& systemDir) {
  TVXStrList dirs;
  SplitPathToList(pathValue, dirs);
  WritePathDirs(std::move(dirs), p, systemDir);
}

void WritePathDirs(TVXStrList dirs, const TAppParams& p, const std::string& systemDir) {
  if (p.SortBy != sbNone) dirs.Sort(false, p.SortDirection);

  TConColorParser parser;
  parser.CaseSensitive = p.HighlightStrCaseSensitive;
  parser.AddHighlightedText(p.HighlightStr, p.HighlightStrColors);
  parser.AddHighlightedText(p.HighlightStr2, p.HighlightStr2Colors);

  const bool escape = OutsideTextNeedsEscaping();
  for (std::int32_t i = 0; i < dirs.Count(); ++i) {
    const std::string dir = dirs.GetItems(i);
    if (p.ListingFormat == lfJson) {
      DataOutput().WriteBytes(JsonDirLine(i + 1, dir));
      continue;
    }
    if (p.ListingFormat == lfPrint0) {
      WriteNulTerminated(dir);
      continue;
    }
    const std::string number =
        p.ShowFileNumbers ? PadLeft(FormatThousands(i + 1), 2, ' ') + ".  " : std::string();
    parser.Text = number + (escape ? TerminalSafeText(dir) : dir);
    parser.ClearSegments();
    parser.SetDefaultColors(LineColors(number + dir, systemDir));
    parser.Parse();
    parser.WriteSegments();
    Output().WriteLn();
  }
}
