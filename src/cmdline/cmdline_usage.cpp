// The options section of the help: one entry per visible option of a
// category, laid out in columns and wrapped with a hanging indent.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/cmdline_parser.h"
#include "support/strings.h"

namespace {

// Builds the options section of the help in one of three layouts. The visible options of a
// category are measured first, their widest forms give the width of the option column, and each
// entry is then padded to that column and wrapped so that continuation lines start under the help
// text. The call that reports the help column goes through the same width steps, so the two agree
// when given the same arguments. Widths are counted in bytes, and the parser itself is only read.
const char kLineBreak[] = "\r\n";

// Space, ! " # $ % ( ) * + , - . : ; < = > @ [ \ ] ^ { | } ~
bool IsBreakChar(unsigned char c) {
  // Bytes from 128 up match no range, so a break is not placed right after part of a multi-byte
  // UTF-8 character. The slash is left out too, so dir/sub offers no break.
  return (c >= 32 && c <= 37) || (c >= 40 && c <= 46) || (c >= 58 && c <= 62) || c == 64 ||
         (c >= 91 && c <= 94) || (c >= 123 && c <= 126);
}

std::size_t Len(const std::string& s) { return s.size(); }

std::string Spaces(std::int64_t count) {
  // The count is signed so that a negative indent gives an empty string instead of turning into a
  // huge size.
  return std::string(count > 0 ? static_cast<std::size_t>(count) : 0, ' ');
}

// Appends spaces until s is len bytes long; never truncates.
void PadRight(std::string& s, std::int64_t len) {
  // Comparing as signed numbers first means the unsigned subtraction cannot wrap, even for a
  // negative len.
  if (len > static_cast<std::int64_t>(s.size())) s.append(static_cast<std::size_t>(len) - s.size(), ' ');
}

struct OptionForms {
  std::string short_form;  // empty when the option has no short name
  std::string long_form;   // empty when the option has no long name
};

// The value hint goes on the long form when there is one: d and dir with a required value give
// "-d" and "--dir=ARG". An option without a long name shows it on the short form, as "-d ARG", but
// only when short_hint is set.
OptionForms FormsOf(const TClpOption& option, bool short_hint) {
  const std::string hint = option.ValueHint.empty() ? std::string("ARG") : option.ValueHint;
  OptionForms forms;
  if (!option.ShortName.empty()) {
    forms.short_form = "-" + option.ShortName;
    if (option.LongName.empty() && short_hint) {
      if (option.ValueKind == vkRequired) forms.short_form += " " + hint;
      if (option.ValueKind == vkOptional) forms.short_form += " [" + hint + "]";
    }
  }
  if (!option.LongName.empty()) {
    forms.long_form = "--" + option.LongName;
    if (option.ValueKind == vkRequired) forms.long_form += "=" + hint;
    if (option.ValueKind == vkOptional) forms.long_form += "=[" + hint + "]";
  }
  return forms;
}

// The result is also the number of bytes to take, so the break character ends its line. For "ab
// cd" and n = 4 the scan passes c and stops at the space, giving 3.
std::int32_t BreakPos(std::string_view s, std::int32_t n) {
  if (s.empty() || n < 1 || static_cast<std::size_t>(n) > s.size()) return -1;
  for (std::int32_t i = n; i >= 1; --i) {
    if (IsBreakChar(static_cast<unsigned char>(s[static_cast<std::size_t>(i) - 1]))) return i;
  }
  return -1;
}

}  // namespace

std::int32_t TVXCmdLineParser::FindBreakPos(const std::string& S, std::int32_t N) {
  return BreakPos(S, N);
}

std::string TVXCmdLineParser::WrapText(const std::string& S, std::int32_t Width,
                                       std::int32_t Indent) {
  // A text no longer than the indent has nothing to hang under it, and a Width of 0 turns wrapping
  // off.
  if (static_cast<std::int64_t>(S.size()) <= Indent || Width == 0) return S;
  // Without room for a continuation line no progress could be made, so such
  // widths leave the text unwrapped rather than looping forever.
  const std::int64_t rest_width = static_cast<std::int64_t>(Width) - Indent;
  if (Width < 0 || rest_width < 1) return S;

  // The rest is a view that moves forward, so long texts stay linear.
  std::string_view rest = S;
  std::string result;
  // The first line is handled apart from the rest: it has the full Width, gets no indent and is
  // not trimmed, so a prefix of spaces survives. "aaa bbb ccc" with Width 8 and Indent 2 gives
  // "aaa bbb " and then "  ccc".
  std::int32_t p = BreakPos(rest, Width);
  // -1 means either no break character within the width or less text left than the width. A long
  // word is then cut at the width, and min keeps a short rest whole.
  if (p == -1) p = Width;
  std::size_t take = std::min(static_cast<std::size_t>(p), rest.size());
  result.append(rest.substr(0, take));
  result += kLineBreak;
  rest.remove_prefix(take);

  const std::string indent = Spaces(Indent);
  // A negative Indent makes rest_width larger than Width, possibly beyond 32 bits, hence the clamp
  // before the cast.
  const auto continuation = static_cast<std::int32_t>(std::min<std::int64_t>(rest_width, INT32_MAX));
  while (!rest.empty()) {
    p = BreakPos(rest, continuation);
    if (p == -1) p = continuation;
    take = std::min(static_cast<std::size_t>(p), rest.size());
    result += indent;
    // Trimming drops spaces around the break, so the text starts exactly at the indent.
    result += Trim(rest.substr(0, take));
    result += kLineBreak;
    rest.remove_prefix(take);
  }
  return TrimRight(result);
}

namespace {

// The visible options of a category and the widths of their forms, from
// which every layout takes its columns.
struct OptionColumns {
  // These point into the parser's own option list and hold only as long as that list is not
  // changed.
  std::vector<const TClpOption*> selected;
  std::int64_t short_count = 0;  // over all options: no short name anywhere, no short column
  std::int64_t long_count = 0;
  std::int64_t max_short = 0;
  std::int64_t max_long = 0;
  std::int64_t max_all = 0;  // short and long form with ", " between
};

OptionColumns MeasureColumns(const std::vector<TClpOption>& options, const std::string& category) {
  OptionColumns columns;
  for (const TClpOption& option : options) {
    // The counts take in hidden options and other categories, while the maxima below cover the
    // selected options only.
    if (!option.LongName.empty()) ++columns.long_count;
    if (!option.ShortName.empty()) ++columns.short_count;
    if (!option.Hidden && (category.empty() || option.Category == category))
      columns.selected.push_back(&option);
  }
  for (const TClpOption* option : columns.selected) {
    const OptionForms forms = FormsOf(*option, columns.long_count == 0);
    const bool both = !forms.short_form.empty() && !forms.long_form.empty();
    columns.max_short = std::max<std::int64_t>(columns.max_short, Len(forms.short_form));
    columns.max_long = std::max<std::int64_t>(columns.max_long, Len(forms.long_form));
    // "-d" and "--dir=ARG" make 2 + 9 + 2 = 13. This is tracked separately because the widest
    // short and the widest long form may belong to different options.
    columns.max_all = std::max<std::int64_t>(
        columns.max_all, Len(forms.short_form) + Len(forms.long_form) + (both ? 2 : 0));
  }
  return columns;
}

// The width of the option column (before the separator) of a layout that has one.
std::int64_t OptionColumnWidth(const OptionColumns& columns, TClpUsageLayout layout,
                               std::int64_t prefix_len, std::int32_t max_width) {
  // The limit caps the padding, not the text: a longer form is not cut but pushes its own help
  // text to the right.
  if (layout == ulAligned) return std::min<std::int64_t>(prefix_len + columns.max_all, max_width);
  return std::min<std::int64_t>(prefix_len + columns.max_short + columns.max_long +
                                    (columns.long_count > 0 ? 2 : 0),
                                max_width);
}

// Widths that leave no room for a help text fall back to the usual ones.
void FixWidths(std::int32_t& max_line, std::int32_t& max_column) {
  // Both widths are replaced together, so 30 and 30 become 90 and 30 while 31 and 30 stay. It must
  // run before the column width is computed, in both callers, or the reported column and the text
  // would differ.
  if (max_line <= max_column) {
    max_line = 90;
    max_column = 30;
  }
}

}  // namespace

std::int32_t TVXCmdLineParser::OptionsHelpColumn(const std::string& Prefix,
                                                 const std::string& Category,
                                                 std::int32_t MaxLineLength,
                                                 const std::string& Separator,
                                                 std::int32_t MaxOptionColumnWidth) const {
  if (usage_layout_ != ulAligned && usage_layout_ != ulTwoColumns) return -1;
  FixWidths(MaxLineLength, MaxOptionColumnWidth);
  const OptionColumns columns = MeasureColumns(options_, Category);
  // This is the same sum that OptionsUsageText passes to WrapText as the indent. In the aligned
  // layout a prefix of 2, forms of 13 and a separator of 2 give column 17.
  return static_cast<std::int32_t>(
      OptionColumnWidth(columns, usage_layout_, Len(Prefix), MaxOptionColumnWidth) +
      Len(Separator));
}

std::string TVXCmdLineParser::OptionsUsageText(const std::string& Prefix,
                                               const std::string& Category,
                                               std::int32_t MaxLineLength,
                                               const std::string& Separator,
                                               std::int32_t MaxOptionColumnWidth) const {
  std::string result;
  if (options_.empty()) return result;
  FixWidths(MaxLineLength, MaxOptionColumnWidth);
  const OptionColumns columns = MeasureColumns(options_, Category);
  const std::int64_t prefix_len = Len(Prefix);
  const std::int64_t separator_len = Len(Separator);
  // The inline layout does not use this value.
  const std::int64_t width =
      OptionColumnWidth(columns, usage_layout_, prefix_len, MaxOptionColumnWidth);
  // The 2 is the room for ", " after the widest short form.
  const std::int64_t long_start = prefix_len + columns.max_short + (columns.short_count > 0 ? 2 : 0);
  for (const TClpOption* option : columns.selected) {
    TClpOptionExtraInfo extra;
    // The short name's record wins; the long name is tried only when there is none.
    const bool has_extra = TryGetOptionExtraInfo(option->ShortName, extra) ||
                           TryGetOptionExtraInfo(option->LongName, extra);
    const OptionForms forms = FormsOf(*option, true);
    const bool has_short = !forms.short_form.empty();
    const bool has_long = !forms.long_form.empty();

    std::string line;
    switch (usage_layout_) {
      case ulInline:
        // Inline entries are not wrapped, whatever MaxLineLength says.
        line = Prefix + forms.short_form + (has_short && has_long ? ", " : "") + forms.long_form +
               Separator + option->HelpText;
        break;
      case ulAligned: {
        line = Prefix + forms.short_form + (has_short && has_long ? ", " : "") + forms.long_form;
        PadRight(line, width);
        line += Separator;
        line += option->HelpText;
        line = WrapText(line, MaxLineLength, static_cast<std::int32_t>(width + separator_len));
        break;
      }
      case ulTwoColumns: {
        line = Prefix;
        if (has_short) {
          line += forms.short_form;
          if (has_long) line += ", ";
          PadRight(line, prefix_len + columns.max_short);
        }
        if (has_long) {
          if (has_short) {
            // With a prefix of 2 and "-sl" as the widest short form, long forms start at 7: "-d, "
            // ends at 6 and gets one more space.
            PadRight(line, long_start);
            line += forms.long_form;
          } else {
            // long_start already counts the prefix, so the line is rebuilt from spaces alone to
            // put the form in the shared long column.
            line = Spaces(long_start) + forms.long_form;
          }
        }
        PadRight(line, width);
        line += Separator;
        line += option->HelpText;
        line = WrapText(line, MaxLineLength, static_cast<std::int32_t>(width + separator_len));
        break;
      }
    }

    // Extra lines are added after wrapping, so they keep their own breaks, and their indent counts
    // from the start of the line.
    if (has_extra) {
      const std::string indent = Spaces(extra.Indent);
      for (const std::string& piece : SplitStr(extra.Text, kLineBreak)) {
        line += kLineBreak;
        line += indent;
        line += piece;
      }
    }
    result += line;
    result += kLineBreak;
  }
  // Each entry ends with a line break; trimming removes the last one.
  return TrimRight(result);
}
