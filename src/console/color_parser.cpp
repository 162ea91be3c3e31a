#include "console/color_parser.h"

#include <algorithm>
#include <limits>

#include "console/output.h"
#include "text/utf8.h"

namespace {

constexpr std::string_view kOpenTag = "<color=";
constexpr std::string_view kCloseTag = "</color>";

void ApplyColors(TConsoleColors colors, TOutputStream& to) {
  if (colors.TextColor != NoColor) SetTextColor(colors.TextColor, to);
  if (colors.BgColor != NoColor) SetBackgroundColor(colors.BgColor, to);
}

}  // namespace

namespace {

// Walks text as the colour-tag writer reads it: plain pieces go to plain,
// tagged content with its colour spec to tagged, in order.
template <typename Plain, typename Tagged>
void WalkTaggedText(std::string_view text, Plain plain, Tagged tagged) {
  for (;;) {
    const std::size_t open = text.find(kOpenTag);
    if (open == std::string_view::npos) {
      plain(text);
      return;
    }
    plain(text.substr(0, open));
    text.remove_prefix(open + kOpenTag.size());

    const std::size_t specEnd = text.find('>');
    if (specEnd == std::string_view::npos) {
      plain(text);  // no tag can be completed: the rest is plain text
      return;
    }
    const std::string_view spec = text.substr(0, specEnd);
    text.remove_prefix(specEnd + 1);

    const std::size_t close = text.find(kCloseTag);
    if (close == std::string_view::npos) continue;  // an unclosed tag is dropped, its text stays
    tagged(text.substr(0, close), spec);
    text.remove_prefix(close + kCloseTag.size());
  }
}

}  // namespace

void WriteTaggedText(std::string_view text, TOutputStream& to) {
  if (text.find(kOpenTag) == std::string_view::npos) {
    to.Write(text);
    return;
  }
  WalkTaggedText(
      text, [&to](std::string_view piece) { to.Write(piece); },
      [&to](std::string_view content, std::string_view spec) {
        ApplyColors(ParseColorSpec(spec), to);
        to.Write(content);
        RestoreDefaultColors(to);
      });
  RestoreDefaultColors(to);
}

std::string WithoutColorTags(std::string_view text) {
  std::string result;
  const auto append = [&result](std::string_view piece, std::string_view = {}) {
    result.append(piece);
  };
  WalkTaggedText(text, append, append);
  return result;
}

std::string TaggedLiteral(std::string_view text, std::string_view spec) {
  const std::string open = std::string(kOpenTag) + std::string(spec) + ">";
  std::string result;
  // Each piece ends after the "</" of a closing tag in the text: the rest of
  // that tag starts the next piece, and no piece holds a whole one.
  for (std::size_t close = text.find(kCloseTag); close != std::string_view::npos;
       close = text.find(kCloseTag)) {
    result.append(open).append(text.substr(0, close + 2)).append(kCloseTag);
    text.remove_prefix(close + 2);
  }
  return result.append(open).append(text).append(kCloseTag);
}

std::string UntaggedLiteral(std::string_view text) {
  if (text.find(kOpenTag) == std::string_view::npos) return std::string(text);
  return TaggedLiteral(text, "");
}

void WriteTaggedTextLn(std::string_view text, TOutputStream& to) {
  WriteTaggedText(text, to);
  to.WriteLn();
}

std::int32_t PosFrom(std::string_view sub, std::string_view s, std::int32_t start) {
  if (sub.empty() || start <= 0 || static_cast<std::size_t>(start) > s.size()) return 0;
  const std::size_t found = s.find(sub, static_cast<std::size_t>(start) - 1);
  if (found == std::string_view::npos ||
      found >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    return 0;
  return static_cast<std::int32_t>(found + 1);
}

TConColorParser::TConColorParser() { Reset(); }

TConColorParser::~TConColorParser() { Reset(); }

void TConColorParser::Reset() {
  Text.clear();
  DefaultColors = TConsoleColors{NoColor, NoColor};
  highlights_.clear();
  segments_.clear();
}

void TConColorParser::ClearSegments() { segments_.clear(); }

void TConColorParser::AddHighlightedText(std::string_view text, std::uint8_t textColor,
                                         std::uint8_t bgColor) {
  if (text.empty()) return;
  highlights_.push_back(TConParTextRec{std::string(text), TConsoleColors{textColor, bgColor}});
}

void TConColorParser::AddHighlightedText(std::string_view text, TConsoleColors colors) {
  AddHighlightedText(text, colors.TextColor, colors.BgColor);
}

void TConColorParser::SetDefaultColors(std::uint8_t textColor, std::uint8_t bgColor) {
  DefaultColors = TConsoleColors{textColor, bgColor};
}

void TConColorParser::SetDefaultColors(TConsoleColors colors) { DefaultColors = colors; }

namespace {

// Text upper-cased character by character, with, for every byte of the
// upper-cased copy, the first and last byte of the character it came from, so
// that a match found in the copy covers whole characters of the original
// even where upper-casing changes a character's length.
struct TUpperCopy {
  std::string Text;
  std::vector<std::int32_t> FirstByte;  // 1-based, into the original
  std::vector<std::int32_t> LastByte;
};

TUpperCopy UpperCopyOf(std::string_view text) {
  TUpperCopy copy;
  copy.Text.reserve(text.size());
  copy.FirstByte.reserve(text.size());
  copy.LastByte.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // An ASCII byte is a character of its own whose upper case is one byte.
    if (const char c = text[i]; static_cast<unsigned char>(c) < 0x80) {
      copy.Text += AsciiUpper(c);
      copy.FirstByte.push_back(static_cast<std::int32_t>(i + 1));
      copy.LastByte.push_back(static_cast<std::int32_t>(i + 1));
      ++i;
      continue;
    }
    const auto len = static_cast<std::size_t>(Utf8SeqLength(text, i));
    const std::string upper = Utf8ToUpper(text.substr(i, len));
    copy.Text += upper;
    copy.FirstByte.insert(copy.FirstByte.end(), upper.size(), static_cast<std::int32_t>(i + 1));
    copy.LastByte.insert(copy.LastByte.end(), upper.size(), static_cast<std::int32_t>(i + len));
    i += len;
  }
  return copy;
}

}  // namespace

void TConColorParser::Parse() {
  if (highlights_.empty()) {
    // Nothing to mark: the whole line is one segment in the default colours.
    if (!Text.empty()) segments_.push_back(TConParTextRec{Text, DefaultColors});
    return;
  }

  TUpperCopy upper;
  std::string_view searched = Text;
  if (!CaseSensitive) {
    upper = UpperCopyOf(Text);
    searched = upper.Text;
  }

  TRangesArray ranges;
  for (const TConParTextRec& highlight : highlights_) {
    std::string upperSub;
    std::string_view sub = highlight.Text;
    if (!CaseSensitive) {
      upperSub = Utf8ToUpper(highlight.Text);
      sub = upperSub;
    }
    const auto len = static_cast<std::int32_t>(sub.size());
    for (std::int32_t pos = PosFrom(sub, searched, 1); pos > 0;
         pos = PosFrom(sub, searched, pos + len)) {
      std::int32_t first = pos;
      std::int32_t last = pos + len - 1;
      if (!CaseSensitive) {
        first = upper.FirstByte[static_cast<std::size_t>(first - 1)];
        last = upper.LastByte[static_cast<std::size_t>(last - 1)];
      }
      ranges.push_back(TRange{first, last, highlight.Colors});
    }
  }

  TLetterArray letters;
  letters.reserve(Text.size());
  for (char ch : Text) letters.push_back(TLetter{ch, DefaultColors});
  const auto letterCount = static_cast<std::int64_t>(letters.size());
  for (const TRange& range : ranges) {
    const std::int64_t last = std::min<std::int64_t>(range.PosEnd, letterCount);
    for (std::int64_t pos = range.PosStart; pos <= last; ++pos)
      letters[static_cast<std::size_t>(pos - 1)].Colors = range.Colors;
  }

  TConsoleColors current = DefaultColors;
  std::string segment;
  for (const TLetter& letter : letters) {
    if (letter.Colors != current) {
      segments_.push_back(TConParTextRec{std::move(segment), current});
      segment.assign(1, letter.Ch);
      current = letter.Colors;
    } else {
      segment += letter.Ch;
    }
  }
  if (!segment.empty()) segments_.push_back(TConParTextRec{std::move(segment), current});
}

void TConColorParser::WriteSegments() const {
  TOutputStream& out = Output();
  for (const TConParTextRec& segment : segments_) {
    RestoreDefaultColors();
    if (segment.Text == "\r\n") {
      out.WriteLn();
    } else {
      ApplyColors(segment.Colors, out);
      out.Write(segment.Text);
    }
  }
  RestoreDefaultColors();
}
