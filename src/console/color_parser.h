#pragma once
// Two ways of printing in colours on top of console/console.h:
//
// - The colour-tag writer: "<color=SPEC>content</color>" prints content in
//   the colours of SPEC (ParseColorSpec: "yellow", "white,dark red", ",blue").
//   Tags do not nest and have no escape (TaggedLiteral and UntaggedLiteral
//   keep outside text literal); malformed markup never raises (an
//   opening tag with no ">" ends tag processing, one without "</color>" is
//   ignored, an unknown name leaves the current colours).
// - TConColorParser, the highlighter: a line, its default colours and
//   substrings with their own colours become segments of equal colour.
//   Per line: set Text, ClearSegments, SetDefaultColors, Parse,
//   WriteSegments, then write the line break yourself.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

// One text with its colours: a substring to highlight, or an output segment.
struct TConParTextRec {
  std::string Text;
  TConsoleColors Colors;
};
using TConParTextArray = std::vector<TConParTextRec>;

// One occurrence found: 1-based first and last byte position in the text.
struct TRange {
  std::int32_t PosStart = 0;
  std::int32_t PosEnd = 0;
  TConsoleColors Colors;
};
using TRangesArray = std::vector<TRange>;

// One byte of the text with its final colours.
struct TLetter {
  char Ch = 0;
  TConsoleColors Colors;
};
using TLetterArray = std::vector<TLetter>;

// Writes text to the stream, interpreting colour tags; no line break.
void WriteTaggedText(std::string_view text, TOutputStream& to = Output());
// WriteTaggedText, then a line break.
void WriteTaggedTextLn(std::string_view text, TOutputStream& to = Output());
// The text WriteTaggedText would print, without its colours.
std::string WithoutColorTags(std::string_view text);

// Text from outside the program (a file name) inside the program's own tagged
// texts. The markup has no escape, so these build markup the tag writer
// prints as the text stands; for ordinary text they add nothing.
//
// "<color=SPEC>Text</color>" when Text holds no "</color>" (which would end
// the tag early); otherwise one such tag per piece of Text, each piece ending
// inside one "</color>" of it, so every piece comes out in the colours of
// Spec ("" keeps the current ones).
std::string TaggedLiteral(std::string_view text, std::string_view spec);
// Text for an untagged part of a tagged text: Text itself when it holds no
// "<color=", else TaggedLiteral(Text, "").
std::string UntaggedLiteral(std::string_view text);

// 1-based position of the first occurrence of sub in s that begins at or
// after start (bytes compared exactly); 0 when there is none, when sub is
// empty, when start is 0 or lies beyond the end of s.
std::int32_t PosFrom(std::string_view sub, std::string_view s, std::int32_t start);

class TConColorParser {
 public:
  TConColorParser();
  ~TConColorParser();

  // The line to colour.
  std::string Text;
  // Whether highlights match with exact letter case (otherwise both sides go
  // through Utf8ToUpper).
  bool CaseSensitive = false;
  // Colours of the bytes no highlight covers.
  TConsoleColors DefaultColors;

  // Text and DefaultColors cleared, Highlights and Segments emptied;
  // CaseSensitive stays.
  void Reset();
  void ClearSegments();
  // Appends a substring to highlight; an empty text is ignored.
  void AddHighlightedText(std::string_view text, std::uint8_t textColor, std::uint8_t bgColor);
  void AddHighlightedText(std::string_view text, TConsoleColors colors);
  void SetDefaultColors(std::uint8_t textColor, std::uint8_t bgColor);
  void SetDefaultColors(TConsoleColors colors);

  // Appends the segments of Text to Segments (it does not clear them first).
  // Later highlights override earlier ones where they overlap; occurrences of
  // one highlight do not overlap each other. When the first byte is already
  // highlighted, the segments start with an empty one in the default colours.
  void Parse();
  // Writes Segments (a segment of exactly CR LF as a line break), restoring
  // the default colours around each; no line break at the end.
  void WriteSegments() const;

  const TConParTextArray& Highlights() const { return highlights_; }
  const TConParTextArray& Segments() const { return segments_; }

 private:
  TConParTextArray highlights_;
  TConParTextArray segments_;
};
