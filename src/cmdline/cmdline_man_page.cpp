#include "cmdline/cmdline_man_page.h"

#include <string_view>

#include "cmdline/cmdline_doc_options.h"
#include "support/strings.h"

namespace {

// Text with roff's escape character and minus signs written as roff reads
// them literally ("\e", "\-": a "-" could otherwise become a hyphen).
std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  return out;
}

// One input line: a line beginning with "." or "'" would be a request.
std::string TextLine(std::string_view text) {
  std::string line = Escaped(text);
  if (!line.empty() && (line[0] == '.' || line[0] == '\'')) line.insert(0, "\\&");
  return line + "\n";
}

// A macro argument in double quotes (a quote inside is "\(dq").
std::string Quoted(std::string_view text) {
  return "\"" + ReplaceAll(Escaped(text), "\"", "\\(dq") + "\"";
}

std::string Bold(std::string_view text) { return "\\fB" + Escaped(text) + "\\fR"; }
std::string Italic(std::string_view text) { return "\\fI" + Escaped(text) + "\\fR"; }

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

// A synopsis line: words in capitals in italics, options in bold.
std::string SynopsisLine(std::string_view line) {
  std::string out;
  std::size_t i = 0;
  while (i < line.size()) {
    if (!IsWordChar(line[i])) {
      out += Escaped(line.substr(i, 1));
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < line.size() && IsWordChar(line[end])) ++end;
    const std::string_view word = line.substr(i, end - i);
    if (word[0] == '-')
      out += Bold(word);
    else if (Upper(word) == word && word.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != word.npos)
      out += Italic(word);
    else
      out += Escaped(word);
    i = end;
  }
  return out;
}

void AppendLines(std::string& out, const std::string& text, bool verbatim) {
  const std::vector<std::string> lines = SplitStr(text, "\n");
  if (verbatim) {
    out += ".nf\n";
    for (const std::string& line : lines) out += TextLine(line);
    out += ".fi\n";
    return;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += ".br\n";
    out += TextLine(Trim(lines[i]));
  }
}

void AppendSection(std::string& out, const TClpManSection& section) {
  out += ".SH " + Quoted(Upper(section.Title)) + "\n";
  bool first = true;
  for (const TClpManParagraph& p : section.Paragraphs) {
    if (!p.Tag.empty())
      out += ".TP\n" + Bold(p.Tag) + "\n";
    else if (!first && !p.Verbatim)  // a command shown under the paragraph before it
      out += ".PP\n";
    if (p.Verbatim && p.Tag.empty()) out += ".RS\n";
    AppendLines(out, p.Text, p.Verbatim);
    if (p.Verbatim && p.Tag.empty()) out += ".RE\n";
    first = false;
  }
}

// "-lm, --limit=n|X|fX|lX" with the names in bold and the value in italics.
std::string OptionTerm(const TClpDocOption& option) {
  std::string value;
  if (option.ValueKind == vkRequired) value = "=" + Italic(option.ValueHint);
  if (option.ValueKind == vkOptional) value = "[=" + Italic(option.ValueHint) + "]";
  std::string term;
  if (!option.ShortName.empty()) {
    term = Bold("-" + option.ShortName);
    if (option.LongName.empty()) {
      if (option.ValueKind == vkRequired) term += " " + Italic(option.ValueHint);
      if (option.ValueKind == vkOptional) term += " [" + Italic(option.ValueHint) + "]";
    }
  }
  if (!option.LongName.empty()) {
    if (!term.empty()) term += ", ";
    term += Bold("--" + option.LongName) + value;
  }
  return term;
}

void AppendOption(std::string& out, const TClpDocOption& option) {
  out += ".TP\n" + OptionTerm(option) + "\n";
  AppendLines(out, option.HelpText, false);
  if (option.ExtraLines.empty()) return;
  std::string extra;
  for (const std::string& line : option.ExtraLines) extra += (extra.empty() ? "" : "\n") + line;
  out += ".RS\n";
  AppendLines(out, extra, true);
  out += ".RE\n";
}

// A category title as a subsection heading: "Main options:" -> "Main options".
std::string HeadingOf(std::string title) {
  while (!title.empty() && title.back() == ':') title.pop_back();
  return title;
}

}  // namespace

std::string ManPageText(const TVXCmdLineParser& parser, const TClpManPage& page) {
  std::string out;
  out += ".\\\" Written by \"" + page.Name +
         " --generate=man\" from the program's option table; change that, not this page.\n";
  out += ".TH " + Quoted(Upper(page.Name)) + " 1 " + Quoted(page.Date) + " " + Quoted(page.Source) +
         " " + Quoted(page.Manual) + "\n";
  out += ".nh\n";  // option names and values must not be hyphenated
  out += ".SH NAME\n" + TextLine(page.Name + " - " + page.Summary);
  out += ".SH SYNOPSIS\n.nf\n";
  for (const std::string& line : page.Synopsis) out += Bold(page.Name) + " " + SynopsisLine(line) + "\n";
  out += ".fi\n";
  for (const TClpManSection& section : page.Opening) AppendSection(out, section);

  out += ".SH OPTIONS\n";
  const std::vector<TClpDocOption> options = DocumentedOptions(parser);
  std::vector<bool> written(options.size(), false);
  const auto appendCategory = [&](const std::string& title, auto belongs) {
    bool any = false;
    for (std::size_t i = 0; i < options.size(); ++i) {
      if (written[i] || !belongs(options[i])) continue;
      if (!any) out += ".SS " + Quoted(HeadingOf(title)) + "\n";
      any = written[i] = true;
      AppendOption(out, options[i]);
    }
  };
  for (const auto& [key, title] : page.Categories)
    appendCategory(title, [&key](const TClpDocOption& o) { return o.Category == key; });
  // An option of a category the page does not name is still documented.
  appendCategory("Other options", [](const TClpDocOption&) { return true; });
  for (const TClpManSection& section : page.Closing) AppendSection(out, section);
  return out;
}
