#pragma once
// The manual page (man(7) markup) of a program, made from its registered
// options and the prose the application gives: NAME, SYNOPSIS, the
// application's opening sections, OPTIONS with one subsection per category,
// then its closing sections. Lines are joined by LF; roff's special
// characters in the texts are escaped.
#include <string>
#include <utility>
#include <vector>

#include "cmdline/cmdline_parser.h"

// One paragraph of a section.
struct TClpManParagraph {
  std::string Tag;        // the term of a tagged paragraph (in bold); empty for a plain one
  std::string Text;       // filled text; "\n" starts a new line inside the paragraph
  bool Verbatim = false;  // lines shown as they stand (commands, tables)
};

struct TClpManSection {
  std::string Title;  // written in capitals
  std::vector<TClpManParagraph> Paragraphs;
};

struct TClpManPage {
  std::string Name;     // the command, as typed ("dirscry")
  std::string Summary;  // the NAME line after the dash
  std::string Date;     // yyyy-mm-dd
  std::string Source;   // program and version ("Dirscry 1.1")
  std::string Manual;   // "User Commands"
  // One line per form of the command, after its name: upper-case words are
  // placeholders (in italics), words that begin with "-" options (in bold).
  std::vector<std::string> Synopsis;
  std::vector<TClpManSection> Opening;  // between SYNOPSIS and OPTIONS (DESCRIPTION, ...)
  // The option categories in order: key, title ("main", "Main options:").
  std::vector<std::pair<std::string, std::string>> Categories;
  std::vector<TClpManSection> Closing;  // after OPTIONS (EXIT STATUS, ENVIRONMENT, ...)
};

std::string ManPageText(const TVXCmdLineParser& parser, const TClpManPage& page);
