/*
 * Writes a list of directories as text, JSON or NUL-ended names, one entry at a time. A path value
 * is first split and then takes the same route as a ready list. Marks arrive by position but are
 * looked up by the entry's text, so they survive the optional sort. On a text line the directory
 * goes through a colour parser that adds highlights, and the marks are appended afterwards with
 * colours of their own.
 */
#include "report/path_dirs_output.h"

#include <unordered_map>
#include <utility>

#include "report/json_listing.h"
#include "pathenv/path_list.h"
#include "report/path_check_output.h"
#include "report/result_output.h"
#include "console/console.h"
#include "console/color_parser.h"
#include "console/output.h"
#include "platform/process.h"
#include "support/strings.h"
#include "text/terminal_safe.h"

namespace {

// The colours of a whole line, by what the directory is.
TConsoleColors LineColors(const std::string& line, const std::string& systemDir) {
  // The first match wins, so order matters: "\Program Files (x86)" also contains "\Program Files"
  // and would come out green if the shorter name were tested first.
  if (ContainsText(line, systemDir)) return {ConColor::Yellow, NoColor};
  if (ContainsText(line, "\\Program Files (x86)")) return {ConColor::Cyan, NoColor};
  if (ContainsText(line, "\\Program Files")) return {ConColor::Green, NoColor};
  if (ContainsText(line, "\\ConEmu")) return {ConColor::White, ConColor::DarkGreen};
  return {NoColor, NoColor};
}

using Marks = std::vector<pathenv::PathIssue>;

// Each entry's marks by its text, for a listing in another order.
std::unordered_map<std::string, const Marks*> MarksByText(const TVXStrList& dirs,
                                                          const PathDirMarks& marks) {
  // The map points into marks, which must therefore outlive it and stay unchanged.
  std::unordered_map<std::string, const Marks*> byText;
  // Stops at the shorter of the two lists, so missing marks leave entries unmarked and surplus
  // ones are ignored. For a repeated text emplace keeps the first entry's marks.
  for (std::int32_t i = 0; i < dirs.Count() && i < static_cast<std::int32_t>(marks.size()); ++i)
    byText.emplace(dirs.GetItems(i), &marks[i]);
  return byText;
}

void WriteJsonOrigin(TJsonWriter& w, const Marks& marks) {
  w.Key("origin").BeginArray();
  for (const pathenv::PathIssue& mark : marks) report::WriteJsonState(w, mark);
  w.EndArray();
}

// "  [from the system PATH, in both the system and the user PATH]": apart
// from the directory's colours and highlights, the notes dim, a warning yellow.
void WriteMarks(const Marks& marks) {
  constexpr TConsoleColors kDim{ConColor::DarkGray, NoColor};
  WriteColoredText("  [", kDim);
  for (std::size_t i = 0; i < marks.size(); ++i) {
    if (i > 0) WriteColoredText(", ", kDim);
    // The comparison relies on the order of the Severity values: a warning or anything graver
    // turns yellow, the rest stays dim.
    const bool warning = marks[i].Level >= pathenv::Severity::kWarning;
    WriteColoredText(marks[i].Text, warning ? TConsoleColors{ConColor::Yellow, NoColor} : kDim);
  }
  WriteColoredText("]", kDim);
}

}  // namespace

void WritePathDirs(const std::string& pathValue, const TAppParams& p, const std::string& systemDir) {
  TVXStrList dirs;
  SplitPathToList(pathValue, dirs);
  WritePathDirs(std::move(dirs), p, systemDir);
}

void WritePathDirs(TVXStrList dirs, const TAppParams& p, const std::string& systemDir,
                   const PathDirMarks& marks) {
  // Must run before the sort, while position i in dirs still belongs to position i in marks.
  const auto marksOf = MarksByText(dirs, marks);
  // Any sort column orders the entries by their text, since a bare directory name has no other
  // column here.
  if (p.SortBy != sbNone) dirs.Sort(false, p.SortDirection);

  TConColorParser parser;
  parser.CaseSensitive = p.HighlightStrCaseSensitive;
  parser.AddHighlightedText(p.HighlightStr, p.HighlightStrColors);
  parser.AddHighlightedText(p.HighlightStr2, p.HighlightStr2Colors);

  const bool escape = OutsideTextNeedsEscaping();
  for (std::int32_t i = 0; i < dirs.Count(); ++i) {
    const std::string dir = dirs.GetItems(i);
    const auto found = marksOf.find(dir);
    // An entry with an empty mark list counts as unmarked, which avoids empty brackets in text and
    // an empty "origin" array in JSON.
    const Marks* dirMarks = found == marksOf.end() || found->second->empty() ? nullptr
                                                                              : found->second;
    if (p.ListingFormat == lfJson) {
      if (dirMarks)
        DataOutput().WriteBytes(
            JsonDirLine(i + 1, dir, [&](TJsonWriter& w) { WriteJsonOrigin(w, *dirMarks); }));
      else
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
    // One parser serves all lines, so the segments of the line before have to go first.
    parser.ClearSegments();
    // The kind of directory is judged on the unescaped name, so escaping for display cannot change
    // the colour.
    parser.SetDefaultColors(LineColors(number + dir, systemDir));
    parser.Parse();
    parser.WriteSegments();
    if (dirMarks) WriteMarks(*dirMarks);
    Output().WriteLn();
  }
}
