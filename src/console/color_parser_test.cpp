/*
 * Tests both ways of printing in colours. The tag writer is driven through Tagged, which captures
 * what it prints and turns the colour changes into visible marks such as {93;49} and {0}. The same
 * case table then checks that WithoutColorTags yields the characters the writer prints. The
 * highlighter is driven through Parsed, which returns segments, and Written, which prints them.
 * Colour marks depend on the ScopedConsole alive at that moment, so a test sets it up before any
 * captured output.
 */
#include "console/color_parser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/console_testing.h"
#include "console/output.h"

namespace {

using console_testing::Native;
using console_testing::Readable;
using console_testing::ScopedConsole;

// NoColor on both sides is also what Reset gives DefaultColors, so this doubles as the expected
// colour of unhighlighted bytes when a test sets no defaults.
constexpr TConsoleColors kDefault{NoColor, NoColor};
constexpr TConsoleColors kWhiteOnBlue{15, 9};
constexpr TConsoleColors kBlackOnGreen{0, 10};
// Has no background of its own, so in the written output it shows as {92;49}, whereas kWhiteOnBlue
// shows both halves as {97;104}.
constexpr TConsoleColors kGreen{10, NoColor};

// The capture has to exist before the write, since WriteTaggedText is called without a stream and
// falls back to Output().
std::string Tagged(std::string_view text) {
  TOutputCapture capture;
  WriteTaggedText(text);
  return Readable(capture.Text());
}

// The first string is markup, the second what Tagged returns for it with a console present. Marks
// appear where colours really change, so a case whose specification sets nothing expects no {0}
// either.
struct TaggedCase {
  const char* text;
  const char* shown;
};
// An opening without a closing tag drops just its own markup and scanning goes on after its ">".
// In "x<color=red>a<color=green>b" the walk emits "x", drops the red opening, emits "a", drops the
// green one and ends with "b", giving "xab".
const TaggedCase kTaggedCases[] = {
    {"plain, no tags", "plain, no tags"},
    {"a<color=yellow>x</color>b", "a{93;49}x{0}b"},
    {"<color=white,dark red>E</color>", "{97;41}E{0}"},
    {"<color=,dark green>bg only</color>", "{39;42}bg only{0}"},
    {"Cannot read <color=magenta>size</color> of: <color=yellow>\"f\"</color>",
     "Cannot read {95;49}size{0} of: {93;49}\"f\"{0}"},
    // Tags do not nest: the first closing tag ends the colour.
    {"<color=red>A<color=blue>B</color>C</color>", "{91;49}A<color=blue>B{0}C</color>"},
    // Only the exact lower-case opening is a tag.
    {"<COLOR=red>x</color>", "<COLOR=red>x</color>"},
    {"</color> alone", "</color> alone"},
    // An unknown or empty specification writes the content plainly.
    {"<color=pink>x</color>y", "xy"},
    {"<color=>x</color>", "x"},
    // No ">" after the opening: the rest is plain, the opening dropped.
    {"ab<color=red and more", "abred and more"},
    // No closing tag: that tag is dropped and its text written plainly.
    {"<color=red>abc", "abc"},
    {"x<color=red>a<color=green>b", "xab"},
    {"<color=red>", ""},
};

TEST(WriteTaggedText, PrintsTaggedContentInItsColors) {
  // One console serves all the cases, so colours left set by one case would show up in the next.
  // This works because the writer restores the defaults at the end of any text that holds an
  // opening tag.
  ScopedConsole console(true, 0x07);
  for (const TaggedCase& c : kTaggedCases) EXPECT_EQ(Tagged(c.text), c.shown) << c.text;
}

// Texts shown elsewhere than on the console (the manual page, completions)
// hold exactly the characters the writer prints.
TEST(WithoutColorTags, KeepsWhatTheWriterPrints) {
  // With the console off the capture holds no colour codes, so it can be compared with
  // WithoutColorTags byte for byte, without going through Readable.
  ScopedConsole noConsole(false);
  for (const TaggedCase& c : kTaggedCases) {
    TOutputCapture capture;
    WriteTaggedText(c.text);
    EXPECT_EQ(WithoutColorTags(c.text), capture.Text()) << c.text;
  }
}

TEST(WriteTaggedText, TextWithoutTagsLeavesTheConsoleAlone) {
  // Declared before the console, whose callback holds a reference to it. The count must stay at
  // zero because text without "<color=" is written and returned from before any colour call, the
  // final restore included; a lone "</color>" does not alter that.
  int changes = 0;
  ScopedConsole console(true, 0x07, [&](std::uint16_t) { ++changes; });
  TOutputCapture capture;
  WriteTaggedText("a < b and c > d </color>");
  EXPECT_EQ(capture.Text(), "a < b and c > d </color>");
  EXPECT_EQ(changes, 0);
}

TEST(WriteTaggedText, WithoutAConsoleWritesOnlyTheText) {
  ScopedConsole noConsole(false);
  TOutputCapture capture;
  WriteTaggedTextLn("Try <color=yellow>dirscry --help</color> for more info.");
  // The red opening does find a closing tag here, the one meant for cyan. Its content is therefore
  // "unclosed <color=cyan>x", and the inner opening is printed as ordinary text.
  WriteTaggedText("<color=red>unclosed <color=cyan>x</color>");
  EXPECT_EQ(capture.Text(), Native("Try dirscry --help for more info.\r\nunclosed <color=cyan>x"));
}

TEST(WriteTaggedTextLn, BreaksTheLineAfterTheRestore) {
  ScopedConsole console(true, 0x07);
  TOutputCapture capture;
  WriteTaggedTextLn("a<color=red>b</color>");
  WriteTaggedTextLn("");
  EXPECT_EQ(Readable(capture.Text()), Native("a{91;49}b{0}\r\n\r\n"));
}

// Outside text (names) that looks like markup, or like the end of a tag.
const char* const kOutsideTexts[] = {
    "plain name",
    "",
    "</color>",
    "a</color>b</color>c",
    "<color=red>x</color>",
    "</color><color=red>",
    "<color=yellow>\"q\"</color>",
    "<color=",
    "x</color",
    "</</color>>",
    "<color=red>unclosed",
};

// Written in the middle of the program's own markup, outside text comes out as
// it stands, all of it in the colours asked for.
TEST(TaggedLiteral, KeepsOutsideTextLiteralInItsColours) {
  ScopedConsole console(true, 0x07);
  for (const char* text : kOutsideTexts) {
    const std::string markup = "a<color=magenta>b</color> " + TaggedLiteral(text, "yellow") + " c";
    EXPECT_EQ(WithoutColorTags(markup), std::string("ab ") + text + " c") << text;
    const std::string shown = Tagged(markup);
    const std::string head = "a{95;49}b{0} ";
    // Must stop the test on a mismatch: a match proves that the output is at least as long as the
    // head, which keeps the size subtraction on the next line from wrapping below zero.
    ASSERT_EQ(shown.substr(0, head.size()), head) << text;
    ASSERT_EQ(shown.substr(shown.size() - 2), " c") << text;
    // Every piece of it in yellow, the colours restored after each.
    std::string yellow = shown.substr(head.size(), shown.size() - head.size() - 2);
    std::string literal;
    // Reads the middle part as a run of {93;49}piece{0} groups; 7 and 3 are the lengths of the two
    // marks. Joining the pieces must give back the outside text. For the empty text the joined
    // result is empty whether or not the marks were printed.
    for (std::size_t at = 0; at < yellow.size();) {
      ASSERT_EQ(yellow.compare(at, 7, "{93;49}"), 0) << text << ": " << shown;
      const std::size_t end = yellow.find("{0}", at + 7);
      ASSERT_NE(end, std::string::npos) << text;
      literal += yellow.substr(at + 7, end - at - 7);
      at = end + 3;
    }
    EXPECT_EQ(literal, text) << shown;
  }
  // Ordinary text gets the tag it always had; only a closing tag cuts it.
  EXPECT_EQ(TaggedLiteral("\"/bin/tool\"", "yellow"), "<color=yellow>\"/bin/tool\"</color>");
  // The closing tag starts at offset 1, so the first piece is the 3 bytes "x</" and the rest,
  // "color>y", opens the second. Neither piece holds a whole "</color>", so each tag ends where
  // TaggedLiteral closed it.
  EXPECT_EQ(TaggedLiteral("x</color>y", "yellow"),
            "<color=yellow>x</</color><color=yellow>color>y</color>");
}

TEST(UntaggedLiteral, KeepsOutsideTextLiteralBetweenTags) {
  for (const char* text : kOutsideTexts) {
    // Texts holding "<color=" get wrapped in tags with an empty specification, which set no
    // colour; the others are inserted unchanged. Both kinds must print alike, with marks around
    // the "x" and nowhere else.
    const std::string markup = "Try <color=yellow>x</color> " + UntaggedLiteral(text) + " *";
    EXPECT_EQ(WithoutColorTags(markup), std::string("Try x ") + text + " *") << text;
    ScopedConsole console(true, 0x07);
    const std::string shown = Tagged(markup);
    // No colour of its own, and no change of colours around it.
    EXPECT_EQ(shown, "Try {93;49}x{0} " + std::string(text) + " *") << text;
  }
  EXPECT_EQ(UntaggedLiteral("dirscry"), "dirscry");
  EXPECT_EQ(UntaggedLiteral("a</color>b"), "a</color>b");  // no tag is open there
}

TEST(PosFrom, FindsFromAOneBasedStart) {
  struct Case {
    const char* sub;
    const char* text;
    std::int32_t start;
    std::int32_t pos;
  };
  // The start position itself counts: "b" from 4 in "abcb" gives 4, while 5 is past the end and
  // gives 0. Zero and negative starts must be refused before the conversion to an unsigned offset.
  const Case cases[] = {
      {"b", "abcb", 1, 2}, {"b", "abcb", 3, 4}, {"b", "abcb", 4, 4}, {"b", "abcb", 5, 0},
      {"b", "abcb", 0, 0}, {"b", "abcb", -3, 0}, {"", "abc", 1, 0},  {"abc", "ab", 1, 0},
      {"bc", "abc", 2, 2}, {"B", "abc", 1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PosFrom(c.sub, c.text, c.start), c.pos) << c.sub << " in " << c.text << " from "
                                                       << c.start;
}

using Segments = std::vector<std::pair<std::string, TConsoleColors>>;

// Copies the records into pairs, which compare with == as a whole; TConParTextRec declares no
// comparison.
Segments SegmentsOf(const TConColorParser& parser) {
  Segments out;
  for (const TConParTextRec& s : parser.Segments()) out.emplace_back(s.Text, s.Colors);
  return out;
}

// Highlights are added in the order given, and that order decides which one wins an overlap. The
// parser is new on each call, so no segments from an earlier Parse can mix in.
Segments Parsed(std::string text, std::vector<std::pair<std::string, TConsoleColors>> highlights,
                TConsoleColors defaults = kDefault, bool caseSensitive = false) {
  TConColorParser parser;
  parser.CaseSensitive = caseSensitive;
  for (const auto& [sub, colors] : highlights) parser.AddHighlightedText(sub, colors);
  parser.Text = std::move(text);
  parser.SetDefaultColors(defaults);
  parser.Parse();
  return SegmentsOf(parser);
}

// Both highlights cover the "b", bytes 1-2 and 2-3, and it takes the colours of the one added
// last, wherever each begins. The leading empty segment appears because the first byte already
// differs from the default colours.
TEST(ConColorParser, LaterHighlightsWinWhereTheyOverlap) {
  EXPECT_EQ(Parsed("abc", {{"ab", kWhiteOnBlue}, {"bc", kBlackOnGreen}}),
            (Segments{{"", kDefault}, {"a", kWhiteOnBlue}, {"bc", kBlackOnGreen}}));
  EXPECT_EQ(Parsed("abc", {{"bc", kBlackOnGreen}, {"ab", kWhiteOnBlue}}),
            (Segments{{"", kDefault}, {"ab", kWhiteOnBlue}, {"c", kBlackOnGreen}}));
}

TEST(ConColorParser, MatchesLetterCaseOnlyWhenAsked) {
  EXPECT_EQ(Parsed("notepad.exe", {{"EXE", kWhiteOnBlue}}, kGreen),
            (Segments{{"notepad.", kGreen}, {"exe", kWhiteOnBlue}}));
  EXPECT_EQ(Parsed("notepad.exe", {{"EXE", kWhiteOnBlue}}, kGreen, true),
            (Segments{{"notepad.exe", kGreen}}));
  // Matching runs on an upper-cased copy, but segments are cut from the original text, so "Win"
  // and "win" each keep their own letters.
  EXPECT_EQ(Parsed("C:\\Windows\\win32\\", {{"win", kWhiteOnBlue}}),
            (Segments{{"C:\\", kDefault},
                      {"Win", kWhiteOnBlue},
                      {"dows\\", kDefault},
                      {"win", kWhiteOnBlue},
                      {"32\\", kDefault}}));
}

TEST(ConColorParser, OccurrencesOfOneHighlightDoNotOverlap) {
  EXPECT_EQ(Parsed("aaa", {{"aa", kWhiteOnBlue}}),
            (Segments{{"", kDefault}, {"aa", kWhiteOnBlue}, {"a", kDefault}}));
  // The second search starts at 1 + 2 = 3 and finds another match there. The two ranges touch and
  // share colours, and a segment ends only where colours change, so they come out as one.
  EXPECT_EQ(Parsed("aaaa", {{"aa", kWhiteOnBlue}}),
            (Segments{{"", kDefault}, {"aaaa", kWhiteOnBlue}}));
}

TEST(ConColorParser, LinesWithoutHighlightsAreOneSegment) {
  EXPECT_EQ(Parsed("plain.txt", {{"zip", kWhiteOnBlue}}, kGreen),
            (Segments{{"plain.txt", kGreen}}));
  EXPECT_EQ(Parsed("", {{"zip", kWhiteOnBlue}}, kGreen), Segments{});
  // A highlight in the default colours causes no colour change, hence no split and no empty first
  // segment.
  EXPECT_EQ(Parsed("same", {{"same", kGreen}}, kGreen), (Segments{{"same", kGreen}}));
}

// A match in the upper-cased copy is mapped back to the bytes of the original. In the first case
// the copy has "X" at byte 4, which came from byte 3 of the text.
TEST(ConColorParser, MarksWholeCharactersWhereUpperCasingChangesLengths) {
  // U+0250 is two bytes, its capital U+2C6F three; the mark must still fall
  // on the "x" and never split a character.
  EXPECT_EQ(Parsed("\xC9\x90xy", {{"x", kWhiteOnBlue}}),
            (Segments{{"\xC9\x90", kDefault}, {"x", kWhiteOnBlue}, {"y", kDefault}}));
  // The literal is split before the "b" because that letter is a hex digit and would be read as
  // part of the \x90 escape.
  EXPECT_EQ(Parsed("a\xC9\x90" "b", {{"\xC9\x90", kWhiteOnBlue}}),
            (Segments{{"a", kDefault}, {"\xC9\x90", kWhiteOnBlue}, {"b", kDefault}}));
  // "ß" upper-cases to "SS": a highlight "s" marks the whole character.
  EXPECT_EQ(Parsed("Stra\xC3\x9F" "e", {{"s", kWhiteOnBlue}}),
            (Segments{{"", kDefault}, {"S", kWhiteOnBlue}, {"tra", kDefault},
                      {"\xC3\x9F", kWhiteOnBlue}, {"e", kDefault}}));
}

// Segments carry their own colours, so changing the defaults between two calls leaves the first
// line's segment as it was.
TEST(ConColorParser, ParseAppendsUntilTheSegmentsAreCleared) {
  TConColorParser parser;
  parser.AddHighlightedText("", kWhiteOnBlue);  // ignored
  EXPECT_TRUE(parser.Highlights().empty());
  parser.Text = "one";
  parser.Parse();
  parser.Text = "two";
  parser.SetDefaultColors(14, NoColor);
  parser.Parse();
  EXPECT_EQ(SegmentsOf(parser), (Segments{{"one", kDefault}, {"two", {14, NoColor}}}));
  parser.ClearSegments();
  EXPECT_TRUE(parser.Segments().empty());
  EXPECT_EQ(parser.Text, "two");
}

TEST(ConColorParser, ResetKeepsOnlyTheCaseSetting) {
  TConColorParser parser;
  parser.CaseSensitive = true;
  parser.AddHighlightedText("x", 1, 2);
  parser.Text = "xyz";
  parser.SetDefaultColors(kGreen);
  parser.Parse();
  parser.Reset();
  EXPECT_TRUE(parser.Highlights().empty());
  EXPECT_TRUE(parser.Segments().empty());
  EXPECT_EQ(parser.Text, "");
  EXPECT_EQ(parser.DefaultColors, kDefault);
  EXPECT_TRUE(parser.CaseSensitive);
}

// Sets up no console itself: the caller's ScopedConsole decides whether marks appear.
std::string Written(std::string text, std::vector<std::pair<std::string, TConsoleColors>> highlights,
                    TConsoleColors defaults) {
  TConColorParser parser;
  for (const auto& [sub, colors] : highlights) parser.AddHighlightedText(sub, colors);
  parser.Text = std::move(text);
  parser.SetDefaultColors(defaults);
  parser.Parse();
  TOutputCapture capture;
  parser.WriteSegments();
  return Readable(capture.Text());
}

TEST(ConColorParser, WritesEachSegmentInItsColors) {
  ScopedConsole console(true, 0x07);
  // WriteSegments restores the defaults before each segment, yet no {0} is expected between two
  // coloured ones; it shows where uncoloured text or the end follows, as after "Win" below.
  EXPECT_EQ(Written("notepad.exe", {{"exe", kWhiteOnBlue}}, kGreen),
            "{92;49}notepad.{97;104}exe{0}");
  EXPECT_EQ(Written("C:\\Win\\x", {{"win", kWhiteOnBlue}}, kDefault), "C:\\{97;104}Win{0}\\x");
  EXPECT_EQ(Written("plain", {}, kDefault), "plain");
  // A segment that is exactly CR LF is a line break, never coloured.
  EXPECT_EQ(Written("a\r\nb", {{"\r\n", kWhiteOnBlue}}, kDefault), Native("a\r\nb"));
}

TEST(ConColorParser, WritesOnlyTheTextWithoutAConsole) {
  ScopedConsole noConsole(false);
  // The highlights cut the name into "note", "pad", "." and "exe", which must join up again
  // without gaps.
  EXPECT_EQ(Written("notepad.exe", {{"exe", kWhiteOnBlue}, {"pad", kBlackOnGreen}}, kGreen),
            "notepad.exe");
}

}  // namespace
