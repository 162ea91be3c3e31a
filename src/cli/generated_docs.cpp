// --generate: the manual page and the completion scripts, made from the
// option table; and the manual page's prose around that table.
#include "cli/generated_docs.h"

#include <optional>
#include <string>

#include "cli/help_texts.h"
#include "cmdline/cmdline_completion.h"
#include "support/strings.h"

namespace {

// The command as it is installed and typed: "dirscry".
std::string CommandName(const TVXConsoleApp& app) {
  // The change is made on a copy, so app.AppName keeps its own letter case for ManPageOf, which
  // puts it unchanged into the page's Source.
  std::string name = app.AppName;
  // Only A to Z change, by arithmetic instead of a locale-dependent call, so the bytes of a
  // non-ASCII UTF-8 character pass through untouched. For 'D' this is 68 - 65 + 97 = 100, which is
  // 'd'.
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

// The prose is written by hand, not derived from the option table, so a change to how masks, -x,
// sorting or the output streams behave has to be repeated here. A paragraph is a label, a text and
// a flag. The label is empty for plain prose, and in these sections the flag is true just for the
// attribute legend and the example command lines.
TClpManSection DescriptionSection(const std::string& cmd) {
  return {"Description",
          {
              {"",
               cmd + " looks for FILES, file names or wildcard masks, in every directory named by "
                     "the PATH environment variable, in the order PATH gives them (with -c the "
                     "current directory first), and lists the files found, one per line. A "
                     "directory named twice is searched once; empty pieces of PATH are skipped, except "
                     "that with -x on Linux an empty piece is the current directory, searched "
                     "where it stands, as the shells read it (on Windows, where -x searches the "
                     "current directory first, an empty piece is skipped as always).",
               false},
              {"",
               "A mask may hold * (any text), ? (one character) and a set such as [a-c] or [!a-c]. "
               "Quote masks so that the shell does not expand them first. Every argument that does "
               "not begin with - (on Windows also /) is a file name or mask, and so is every "
               "argument after --. Letter case is ignored in masks unless -cs=1 is given.",
               false},
              {"",
               "Options are case-sensitive. A value follows = or comes as the next argument "
               "(-lm=10, -lm 10, --limit=10); mandatory values of long options are mandatory for "
               "the short forms too.",
               false},
              {"",
               "Columns can show a running number, the size in bytes or in readable units, the "
               "creation, last-write and last-access times, the attributes and the CRC32, MD5, "
               "SHA-1 or SHA-256 digest of each file; the version block of an executable can "
               "follow its line. Results can be sorted, cut to the first or last N files, "
               "highlighted and summarised. A file whose size, times or attributes cannot be read "
               "is still listed, with - or xxxx-xx-xx in that column, and a numbered list of "
               "those errors follows the listing.",
               false},
              {"",
               "Standard output holds what was asked for: the listing, the summary, the error "
               "list, help and versions. Messages go to standard error: \"No files found.\", a "
               "command-line error with the usage and a hint, an invalid mask, hints and "
               "warnings; so nothing found gives the next program of a pipe nothing (xargs -r "
               "then runs nothing). Colours appear only where a stream reaches a terminal (a "
               "console on Windows) unless --color says otherwise, the messages' colours by "
               "standard error. On a terminal, and with --color=always, control characters and "
               "malformed UTF-8 in names, version strings and PATH pieces are shown as \\xHH.",
               false},
          }};
}

// The letters come from AttributeLegend, which the help screen's footer also uses, so a letter
// added there reaches both places. The Linux paragraph after it explains the same letters and has
// to be kept in step by hand.
TClpManSection AttributesSection() {
  // The legend's lines are joined by CR LF for the help screen; ReplaceAll reduces that to LF, the
  // line end used in the man page's text.
  return {"File attributes",
          {
              {"", "The attribute column (-a) shows one letter per attribute that is set:", false},
              {"", ReplaceAll(AttributeLegend(), "\r\n", "\n"), true},
              {"",
               "On Linux the letters come from statx(2): L for a symbolic link, H for a name that "
               "begins with a dot, R when the mode has no write permission bit, C and E when the "
               "file system reports the file as compressed or encrypted; there is no S or A bit. "
               "Symbolic links are listed as Windows lists them: their attributes and times are "
               "the link's own, their size is the target's.",
               false},
          }};
}

// Here the label carries the exit code and the text its meaning. Code 2 covers a bad command line,
// an invalid mask and an empty result, so the number alone does not tell a script which one
// happened. 130 follows the shells' convention of 128 plus the signal number, with SIGINT being 2.
TClpManSection ExitStatusSection() {
  return {"Exit status",
          {
              {"0",
               "Files were listed; also for -ld and for the help, version and --generate "
               "requests.",
               false},
              {"1", "The run stopped on an unexpected error, such as a failed write to standard output.",
               false},
              {"2",
               "A command-line error (its message, the usage and a hint are printed on standard "
               "error), an invalid mask, or nothing was found (\"No files found.\" on standard "
               "error).",
               false},
              {"130",
               "The run was interrupted (Ctrl-C) and stopped between files; on Windows the code is "
               "STATUS_CONTROL_C_EXIT.",
               false},
          }};
}

// The label is the variable's name. The PATH entry describes the default of
// TAppParams::DirsVarName, which --var replaces, while --dir fills GivenDirs instead.
TClpManSection EnvironmentSection() {
  return {"Environment",
          {
              {"PATH",
               "The directories to search (unless --var or --dir names others), split at : (at ; "
               "on Windows, where the name's letter case does not matter).",
               false},
              {"TZ", "The time zone in which file times are shown (Linux).", false},
              {"NO_COLOR", "Set and not empty: no colours unless --color=always is given.", false},
              {"TERM", "dumb: no colours unless --color=always is given.", false},
              {"PATHEXT",
               "The extensions that make a name a command on Windows: with -x only such names "
               "are found, and a name without one is also tried with each of them, in order.",
               false},
              {"NoDefaultCurrentDirectoryInExePath",
               "When set, -x on Windows does not search the current directory first (as cmd "
               "does not).",
               false},
          }};
}

// Turns a table of description and argument pairs into paragraphs, two for each pair: the
// description as prose, then the full command line with its flag set. Nine pairs therefore give
// eighteen paragraphs, and a new example needs just a new row.
TClpManSection ExamplesSection(const std::string& cmd) {
  // cmd is captured by reference, which is sound because the lambda is called only inside this
  // function. With cmd "dirscry" and args "python3 -x" the second paragraph reads "dirscry python3
  // -x".
  const auto example = [&cmd](const char* what, const std::string& args) {
    return std::vector<TClpManParagraph>{{"", what, false}, {"", cmd + " " + args, true}};
  };
  TClpManSection section{"Examples", {}};
  // The arguments are written as typed in a shell, so masks carry their own double quotes. Without
  // them a shell would replace * with the names in the current directory before the program saw
  // it.
  const std::pair<const char*, const char*> examples[] = {
      {"Which python3 would run, and its shadows further on:", "python3 -x"},
      {"Every command that another one shadows:", "\"*\" -x --conflicts"},
      {"Whether PATH is sound, piece by piece:", "--path-check -n"},
      {"Numbered, with size, last write time, attributes and a summary:", "\"python3*\" -l"},
      {"The three most recently written *grep programs:", "\"*grep\" -sb=dw -lm=l3 -dw"},
      {"Everything on PATH, ending with the count and the total size:", "\"*\" -lm=0 -u"},
      {"A digest to compare with a published one:", "ssh --sha2"},
      {"The directories of PATH, numbered and sorted:", "-ld -n -sb"},
      {"Whether make is on PATH, in a script:", "make -lm=1 >/dev/null || echo \"no make\""},
  };
  // The vector that example returns lives until the inner loop ends and nobody else holds it, so
  // its paragraphs can be moved out instead of copied.
  for (const auto& [what, args] : examples)
    for (TClpManParagraph& p : example(what, args)) section.Paragraphs.push_back(std::move(p));
  return section;
}

}  // namespace

// Gathers the prose and headings but does not read the option table; ManPageText receives the
// parser beside this page and joins the two. Opening holds the sections before the options and
// Closing those after them. The application's name, date and version must be set before the call.
TClpManPage ManPageOf(const TVXConsoleApp& app) {
  const std::string cmd = CommandName(app);
  TClpManPage page;
  page.Name = cmd;
  page.Summary = "find files by name or wildcard mask in the directories of PATH";
  // Dots between the parts of the date become hyphens; a date without dots passes unchanged.
  page.Date = ReplaceAll(app.AppDateStr(), ".", "-");
  // Source shows the application's name in its own letter case, while Name above is the lower-case
  // command.
  page.Source = app.AppName + " " + app.VersionStr();
  page.Manual = "User Commands";
  page.Synopsis = {"FILES... [OPTION]...", "-ld [OPTION]..."};
  page.Opening = {DescriptionSection(cmd)};
  // The categories are those of the help screen, so the page groups the options under the same
  // keys and titles.
  page.Categories = OptionCategories();
  page.Closing = {AttributesSection(), ExitStatusSection(), EnvironmentSection(),
                  ExamplesSection(cmd),
                  {"See also", {{"", "find(1), ls(1), sha256sum(1), bash(1)", false}}}};
  return page;
}

namespace {

using TDocumentMaker = std::string (*)(const TVXConsoleApp& app);

// One row serves the lookup, the help lines and the error message's list, so a new kind added to
// the table appears in all three. Make is a plain function pointer, so a maker written as a lambda
// cannot capture anything; what it needs comes in through app.
struct DocumentKind {
  const char* Kind;  // the value of --generate
  const char* What;  // its line in the help
  TDocumentMaker Make;
};

// The table's order is the order in which the kinds are shown to the user. Each maker dereferences
// app.CmdLineParser, so the parser must exist, with its options registered, before one is called.
const DocumentKind kDocuments[] = {
    {"man", "the manual page (man(7) markup)",
     [](const TVXConsoleApp& app) { return ManPageText(*app.CmdLineParser, ManPageOf(app)); }},
    {"complete-bash", "the bash completion script",
     [](const TVXConsoleApp& app) {
       // The script is tied to the lower-case name because bash matches a completion to the
       // command word with its letter case.
       return BashCompletionScript(*app.CmdLineParser, CommandName(app));
     }},
    {"complete-zsh", "the zsh completion function",
     [](const TVXConsoleApp& app) {
       return ZshCompletionScript(*app.CmdLineParser, CommandName(app));
     }},
    {"complete-fish", "the fish completion script",
     [](const TVXConsoleApp& app) {
       return FishCompletionScript(*app.CmdLineParser, CommandName(app));
     }},
};

}  // namespace

// Searches the table in order and runs the maker of the first match, so the other documents are
// never built.
std::optional<std::string> GeneratedDocument(const std::string& kind, const TVXConsoleApp& app) {
  // The request and the table's kinds both go through UpperTrim, so " Man " and "man" meet as
  // "MAN".
  const std::string wanted = UpperTrim(kind);
  for (const DocumentKind& d : kDocuments)
    if (UpperTrim(d.Kind) == wanted) return d.Make(app);
  // An empty optional, unlike an empty string, lets the caller tell an unknown kind from a
  // document without text.
  return std::nullopt;
}

// The completions read the values from these lines, so each must keep the form of kind, " - " and
// description. The first is "man - the manual page (man(7) markup)". Every line ends in CR LF, the
// last one too.
std::string GenerateKindsInfo() {
  std::string info;
  for (const DocumentKind& d : kDocuments) info += std::string(d.Kind) + " - " + d.What + "\r\n";
  return info;
}

std::string GenerateKindNames() {
  std::string names;
  // The separator goes in front of each name except the first, recognised by names still being
  // empty, so the list has no trailing comma.
  for (const DocumentKind& d : kDocuments)
    names += (names.empty() ? "" : ", ") + std::string(d.Kind);
  return names;
}
