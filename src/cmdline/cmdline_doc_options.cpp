#include "cmdline/cmdline_doc_options.h"

#include <algorithm>
#include <string_view>

#include "console/color_parser.h"
#include "support/strings.h"

namespace {

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWordTail(char c) { return IsLower(c) || IsDigit(c) || c == '-' || c == '_'; }

// The value a word of a hint or an extra line names, or "" for a
// placeholder: "name", "complete-bash", "1" stand for themselves, "Simple"
// for "simple"; "STR", "X", "fX" and anything else stand for made-up text.
std::string ValueOfWord(std::string_view word) {
  if (word.empty() || !std::all_of(word.begin() + 1, word.end(), IsWordTail)) return {};
  if (IsLower(word[0]) || IsDigit(word[0])) return std::string(word);
  if (IsUpper(word[0]) && word.size() > 1 && std::any_of(word.begin() + 1, word.end(), IsLower))
    return static_cast<char>(word[0] - 'A' + 'a') + std::string(word.substr(1));
  return {};
}

void AddWords(std::string_view list, std::vector<std::string>& values) {
  for (const std::string& piece : SplitStr(list, "|")) {
    const std::string value = ValueOfWord(Trim(piece));
    if (!value.empty() && std::find(values.begin(), values.end(), value) == values.end())
      values.push_back(value);
  }
}

std::vector<std::string> ExtraLinesOf(const TVXCmdLineParser& parser, const TClpOption& option) {
  TClpOptionExtraInfo info;
  if (!parser.TryGetOptionExtraInfo(option.ShortName, info))
    parser.TryGetOptionExtraInfo(option.LongName, info);
  std::vector<std::string> lines;
  for (const std::string& line : SplitStr(info.Text, "\r\n")) lines.push_back(WithoutColorTags(line));
  return lines;
}

}  // namespace

std::vector<std::string> FixedValueWords(const std::string& hint,
                                         const std::vector<std::string>& extraLines) {
  std::vector<std::string> values;
  AddWords(hint, values);
  for (const std::string& line : extraLines) {
    // An indented line continues the one before it.
    if (line.empty() || static_cast<unsigned char>(line[0]) <= ' ') continue;
    const std::size_t dash = line.find(" - ");
    if (dash != std::string::npos) AddWords(std::string_view(line).substr(0, dash), values);
  }
  return values;
}

std::vector<TClpDocOption> DocumentedOptions(const TVXCmdLineParser& parser) {
  std::vector<TClpDocOption> result;
  const std::vector<TClpOption>& options = parser.Options();
  for (std::size_t i = 0; i < options.size(); ++i) {
    const TClpOption& option = options[i];
    // A later registration of names taken before is never found by the
    // parser, so it is not documented either.
    const auto index = static_cast<std::int32_t>(i);
    const bool reachable = (!option.ShortName.empty() && parser.FindShortOption(option.ShortName) == index) ||
                           (!option.LongName.empty() && parser.FindLongOption(option.LongName) == index);
    if (option.Hidden || !reachable) continue;
    TClpDocOption doc;
    doc.ShortName = option.ShortName;
    doc.LongName = option.LongName;
    doc.ValueKind = option.ValueKind;
    doc.ValueHint = option.ValueHint.empty() ? std::string("ARG") : option.ValueHint;
    doc.HelpText = WithoutColorTags(option.HelpText);
    doc.ExtraLines = ExtraLinesOf(parser, option);
    if (option.ValueKind != vkNone) doc.Values = FixedValueWords(option.ValueHint, doc.ExtraLines);
    doc.ValueType = option.ValueType;
    doc.Category = option.Category;
    result.push_back(std::move(doc));
  }
  return result;
}

std::string FirstSentence(const std::string& text) {
  const std::string trimmed = Trim(text);
  int depth = 0;  // a full stop in brackets ("(e.g. 8KB)") ends no sentence
  for (std::size_t i = 0; i + 1 < trimmed.size(); ++i) {
    if (trimmed[i] == '(') ++depth;
    if (trimmed[i] == ')' && depth > 0) --depth;
    if (trimmed[i] == '.' && trimmed[i + 1] == ' ' && depth == 0) return trimmed.substr(0, i + 1);
  }
  return trimmed;
}
