// The options section of the help: layouts, columns, wrapping, extra lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cmdline/cmdline_parser.h"

namespace {

// Expected texts write padding spaces as '_' so that they can be counted.
std::string Pad(std::string s) {
  for (char& c : s) {
    if (c == '_') c = ' ';
  }
  return s;
}

std::string Spaces(std::size_t n) { return std::string(n, ' '); }

// A cut-down option table with the program's shapes: both names, value
// hints, a hidden short-only option, a long-only option, extra lines.
std::unique_ptr<TVXCmdLineParser> AppLikeParser(TClpUsageLayout layout) {
  auto parser = std::make_unique<TVXCmdLineParser>(TClpCommandLineInput::FromArgv({"dirscry"}));
  parser->SetUsageLayout(layout);
  parser->SetAllowDuplicateNames(true);
  parser->RegisterOption("c", "current-dir", vkNone, false,
                         "Also searches for files in the current directory.", "", "main");
  parser->RegisterOption("cs", "case-sensitive", vkRequired, false, "Case sensitive.", "1|0",
                         "main");
  parser->RegisterOption("lm", "limit", vkRequired, false, "File count limit:", "n|X|fX|lX",
                         "main");
  parser->SetOptionExtraInfo("lm", "n - no limit.\r\nfX - first X files.\r\n", 32);
  parser->RegisterOption("sdt", "dt-separator", vkRequired, false, "Date-time separator.", "STR",
                         "main");
  parser->RegisterShortOption("?", vkNone, true, "Hidden help.", "", "main");
  parser->RegisterOption("sb", "sort-by", vkOptional, false, "Sort.", "COL", "sorting");
  parser->RegisterLongOption("crc", vkNone, false, "CRC32.", "", "hash");
  return parser;
}

std::string AppUsage(const TVXCmdLineParser& parser, const std::string& category,
                     std::int32_t max_line = 102, std::int32_t max_column = 30) {
  return parser.OptionsUsageText("  ", category, max_line, "  ", max_column);
}

}  // namespace

TEST(OptionsUsageText, TwoColumnsAlignShortAndLongForms) {
  const auto parser = AppLikeParser(ulTwoColumns);
  // Longest short form "-sdt" (4), longest long form "--case-sensitive=1|0" (20):
  // long forms start after 8 columns, help texts after 30.
  EXPECT_EQ(AppUsage(*parser, "main"),
            Pad("__-c,___--current-dir_________Also searches for files in the current directory.\r\n"
                "__-cs,__--case-sensitive=1|0__Case sensitive.\r\n"
                "__-lm,__--limit=n|X|fX|lX_____File count limit:\r\n" +
                Spaces(32) + "n - no limit.\r\n" + Spaces(32) +
                "fX - first X files.\r\n"
                "__-sdt,_--dt-separator=STR____Date-time separator."));
  EXPECT_EQ(AppUsage(*parser, "sorting"), Pad("__-sb,_--sort-by=[COL]__Sort."));
  // Only a long name: nothing in the short column, the long form at its column.
  EXPECT_EQ(AppUsage(*parser, "hash"), Pad("____--crc__CRC32."));
}

TEST(OptionsUsageText, SelectsVisibleOptionsOfOneCategory) {
  const auto parser = AppLikeParser(ulTwoColumns);
  EXPECT_EQ(AppUsage(*parser, "none such"), "");
  EXPECT_EQ(AppUsage(*parser, "MAIN"), "");
  const std::string all = AppUsage(*parser, "");
  EXPECT_EQ(all.find("-?"), std::string::npos);
  EXPECT_EQ(all.find("Hidden help."), std::string::npos);
  for (const char* form : {"--current-dir", "--sort-by=[COL]", "--crc", "-sdt,"}) {
    EXPECT_NE(all.find(form), std::string::npos) << form;
  }
  const auto empty = std::make_unique<TVXCmdLineParser>(TClpCommandLineInput::FromArgv({"x"}));
  EXPECT_EQ(AppUsage(*empty, ""), "");
}

TEST(OptionsUsageText, ShortOnlyOptionsShowTheirHint) {
  auto parser = std::make_unique<TVXCmdLineParser>(TClpCommandLineInput::FromArgv({"x"}));
  parser->SetUsageLayout(ulTwoColumns);
  parser->RegisterOption("x", "", vkRequired, false, "Ex.", "N");
  parser->RegisterOption("y", "yes", vkNone, false, "Why.");
  // The hint is left out of the measurement while some option has a long name.
  EXPECT_EQ(AppUsage(*parser, ""), Pad("__-x N_______Ex.\r\n"
                                      "__-y,_--yes__Why."));

  auto short_only = std::make_unique<TVXCmdLineParser>(TClpCommandLineInput::FromArgv({"x"}));
  short_only->SetUsageLayout(ulTwoColumns);
  short_only->RegisterOption("x", "", vkRequired, false, "Ex.", "N");
  short_only->RegisterOption("z", "", vkOptional, false, "Zed.", "");
  EXPECT_EQ(AppUsage(*short_only, ""), Pad("__-x N______Ex.\r\n"
                                          "__-z [ARG]__Zed."));
}

TEST(OptionsUsageText, AlignedAndInlineLayouts) {
  const auto aligned = AppLikeParser(ulAligned);
  // Widest "-cs, --case-sensitive=1|0" (25) plus the prefix: help after 29 columns.
  EXPECT_EQ(AppUsage(*aligned, "main"),
            Pad("__-c,_--current-dir__________Also searches for files in the current directory.\r\n"
                "__-cs,_--case-sensitive=1|0__Case sensitive.\r\n"
                "__-lm,_--limit=n|X|fX|lX_____File count limit:\r\n" +
                Spaces(32) + "n - no limit.\r\n" + Spaces(32) +
                "fX - first X files.\r\n"
                "__-sdt,_--dt-separator=STR___Date-time separator."));
  // The column is capped but never cuts a form.
  EXPECT_EQ(AppUsage(*aligned, "sorting", 102, 10), Pad("__-sb,_--sort-by=[COL]__Sort."));

  const auto inline_layout = AppLikeParser(ulInline);
  EXPECT_EQ(AppUsage(*inline_layout, "main", 40),
            Pad("__-c,_--current-dir__Also searches for files in the current directory.\r\n"
                "__-cs,_--case-sensitive=1|0__Case sensitive.\r\n"
                "__-lm,_--limit=n|X|fX|lX__File count limit:\r\n" +
                Spaces(32) + "n - no limit.\r\n" + Spaces(32) +
                "fX - first X files.\r\n"
                "__-sdt,_--dt-separator=STR__Date-time separator."));

  const auto unknown_layout = AppLikeParser(static_cast<TClpUsageLayout>(7));
  EXPECT_EQ(AppUsage(*unknown_layout, "sorting"), "");
}

TEST(OptionsHelpColumn, IsWhereTheUsageTextStartsTheHelpTexts) {
  struct Case {
    TClpUsageLayout layout;
    const char* category;
    std::int32_t max_line;
    std::int32_t max_column;
    std::int32_t column;
  };
  const Case cases[] = {
      {ulTwoColumns, "main", 102, 30, 30},
      {ulTwoColumns, "sorting", 102, 30, 24},
      {ulTwoColumns, "hash", 102, 30, 11},  // "    --crc  ": no short forms in the category
      {ulTwoColumns, "main", 102, 20, 22},  // capped
      {ulTwoColumns, "main", 20, 20, 30},   // no room for help: the usual widths
      {ulAligned, "main", 102, 30, 29},
      {ulAligned, "sorting", 102, 30, 24},
  };
  for (const Case& c : cases) {
    const auto parser = AppLikeParser(c.layout);
    SCOPED_TRACE(std::string(c.category) + " " + std::to_string(c.max_column));
    const std::int32_t column =
        parser->OptionsHelpColumn("  ", c.category, c.max_line, "  ", c.max_column);
    EXPECT_EQ(column, c.column);
    // Every option whose forms fit in the column has its help text there.
    const std::string usage = AppUsage(*parser, c.category, c.max_line, c.max_column);
    for (const TClpOption& option : parser->Options()) {
      if (option.Hidden || option.Category != c.category) continue;
      const std::size_t at = usage.find("  " + option.HelpText);
      ASSERT_NE(at, std::string::npos) << option.HelpText;
      const std::size_t newline = usage.rfind('\n', at);
      const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
      const std::size_t forms_end = usage.find_last_not_of(' ', at) + 1 - start;
      if (forms_end + 2 <= static_cast<std::size_t>(c.column)) {
        EXPECT_EQ(at + 2 - start, static_cast<std::size_t>(c.column)) << option.HelpText;
      }
    }
  }
  EXPECT_EQ(AppLikeParser(ulInline)->OptionsHelpColumn("  ", "main", 102, "  ", 30), -1);
}

TEST(OptionsUsageText, LongHelpWrapsWithAHangingIndent) {
  const auto parser = AppLikeParser(ulTwoColumns);
  const std::string usage = AppUsage(*parser, "main", 60);
  const std::string first = Pad("__-c,___--current-dir_________Also searches for files in \r\n") +
                            Spaces(30) + "the current directory.\r\n";
  EXPECT_EQ(usage.substr(0, first.size()), first);
  // Too small a line length falls back to 90 by 30: nothing here wraps then.
  EXPECT_EQ(AppUsage(*parser, "main", 30, 30), AppUsage(*parser, "main", 90, 30));
  EXPECT_EQ(AppUsage(*parser, "main", 10, 30), AppUsage(*parser, "main", 90, 30));
  EXPECT_EQ(AppUsage(*parser, "main", 90, 30), AppUsage(*parser, "main"));
}

TEST(FindBreakPos, LastBreakCharacterWithinN) {
  struct Case {
    const char* s;
    std::int32_t n;
    std::int32_t pos;
  } cases[] = {
      {"", 5, -1},        {"abc", 0, -1},     {"abc", -1, -1},    {"abc", 4, -1},
      {"abc", 3, -1},     {"a b", 3, 2},      {"a b c", 3, 2},    {"a b c", 4, 4},
      {"a b c", 5, 4},    {"a=b", 2, 2},      {" abc", 4, 1},     {"a-b c", 2, 2},      {"ab c", 2, -1},
      {"a&b'c/d?e_f`g", 13, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TVXCmdLineParser::FindBreakPos(c.s, c.n), c.pos) << '"' << c.s << "\" " << c.n;
  }
}

TEST(FindBreakPos, TheBreakCharacters) {
  const std::string breaks = " !\"#$%()*+,-.:;<=>@[\\]^{|}~";
  ASSERT_EQ(breaks.size(), 27u);
  for (int code = 1; code < 256; ++code) {
    const std::string s = std::string("x") + static_cast<char>(code);
    const bool is_break = breaks.find(static_cast<char>(code)) != std::string::npos;
    EXPECT_EQ(TVXCmdLineParser::FindBreakPos(s, 2), is_break ? 2 : -1) << code;
  }
}

TEST(WrapText, BreaksAfterBreakCharacters) {
  struct Case {
    const char* s;
    std::int32_t width;
    std::int32_t indent;
    std::string wrapped;
  } cases[] = {
      {"short", 10, 2, "short"},
      {"ab ", 10, 3, "ab "},          // not longer than the indent: as it is
      {"abc  ", 10, 2, "abc"},        // the whole result is trimmed at the end
      {"aaaa bbbb cccc", 0, 2, "aaaa bbbb cccc"},
      {"aaaa bbbb cccc dddd", 10, 2, "aaaa bbbb \r\n  cccc\r\n  dddd"},
      {"aaaa bb  cc", 5, 1, "aaaa \r\n bb\r\n cc"},
      // A rest exactly as long as the width is still cut at its last break.
      {"aaaaa bb-c", 6, 2, "aaaaa \r\n  bb-\r\n  c"},
      // No break character: hard cuts at the width on every line.
      {"abcdefghijklmnopqrstuvwxyz", 10, 4, "abcdefghij\r\n    klmnop\r\n    qrstuv\r\n    wxyz"},
      {"path/to/some/file name", 10, 0, "path/to/so\r\nme/file\r\nname"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TVXCmdLineParser::WrapText(c.s, c.width, c.indent), c.wrapped) << c.s;
  }
}

TEST(WrapText, WidthsWithoutRoomLeaveTheTextAsItIs) {
  // No continuation line could take a character: wrapping would never end.
  const std::string text = "aaaa bbbb cccc dddd";
  EXPECT_EQ(TVXCmdLineParser::WrapText(text, 5, 5), text);
  EXPECT_EQ(TVXCmdLineParser::WrapText(text, 5, 7), text);
  EXPECT_EQ(TVXCmdLineParser::WrapText(text, -3, 0), text);
  EXPECT_EQ(TVXCmdLineParser::WrapText(text, 6, -4), "aaaa \r\nbbbb cccc\r\ndddd");

  // The usage text hands such widths on when the option column is wide.
  auto parser = std::make_unique<TVXCmdLineParser>(TClpCommandLineInput::FromArgv({"x"}));
  parser->SetUsageLayout(ulTwoColumns);
  parser->RegisterOption("abcdef", "ghijklmnopqrstuvwxyz", vkNone, false,
                         "A help text long enough to need wrapping.");
  EXPECT_EQ(parser->OptionsUsageText("  ", "", 31, "  ", 30),
            Pad("__-abcdef,_--ghijklmnopqrstuvwxyz__A help text long enough to need wrapping."));
}

TEST(WrapText, LongTextWrapsCompletely) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "word ";
  const std::string wrapped = TVXCmdLineParser::WrapText(text, 52, 2);
  std::size_t lines = 0;
  std::size_t start = 0;
  while (start <= wrapped.size()) {
    std::size_t end = wrapped.find("\r\n", start);
    if (end == std::string::npos) end = wrapped.size();
    const std::string line = wrapped.substr(start, end - start);
    ASSERT_LE(line.size(), 52u);
    if (lines > 0) {
      ASSERT_EQ(line, "  word word word word word word word word word word");
    }
    ++lines;
    start = end + 2;
  }
  EXPECT_EQ(lines, 2000u);
}
