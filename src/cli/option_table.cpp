// The option table: every option in one row, in the order of the help; the
// order in which a command line is read; the parser's registrations and the
// options section of the help made from the rows.
#include "cli/option_table.h"

#include <iterator>
#include <string>

#include "cli/generated_docs.h"
#include "cli/help_texts.h"
#include "cli/option_appliers.h"
#include "console/color_parser.h"
#include "platform/process.h"

namespace {

using cli::DocContext;
using cli::Ending;
using cli::OptionRow;
using P = TAppParams;  // the fields the rows set

// Each pair holds the key that a row names in its Category and the heading printed above that
// group. The order of the pairs is the order of the sections in the help. OptionsHelpText asks the
// parser for the options of these keys alone, so a row with a key missing here would be registered
// but get no section.
const char* const kCategories[][2] = {
    {"main", "Main options:"},        {"sorting", "Sorting:"},
    {"colors", "Highlighting:"},      {"hash", "Checksum & hash:"},
    {"more", "More options:"},
    {"info", "Information:"},
};

// Two columns past kUsageOptionColumn (30 + 2), so the extra lines of an option stand slightly
// inside its help text. A change to one of the two constants needs the same change to the other.
// For the "more" category OptionsHelpText replaces this indent with a measured one.
constexpr std::int32_t kExtraInfoIndent = 32;
// How the options section of the help is laid out, category by category.
const char kUsagePrefix[] = "  ";
const char kUsageSeparator[] = "  ";
// The layout constants go both to OptionsHelpColumn, which measures, and to OptionsUsageText,
// which writes. The two calls must get the same values, or the measured column would not be the
// one the text is laid out in.
constexpr std::int32_t kUsageLineLength = 102;
constexpr std::int32_t kUsageOptionColumn = 30;

std::string Bool01(bool value) { return value ? "1" : "0"; }

// "What it does. 1 - enabled, 0 - disabled. Default: 1".
std::string OnOff(const char* what, bool byDefault) {
  // The sentence in what brings its own full stop, and the result ends without one, so a caller
  // can go on with the text. OnOff("Display errors.", true) gives "Display errors. 1 - enabled, 0
  // - disabled. Default: 1".
  return std::string(what) + " 1 - enabled, 0 - disabled. Default: " + Bool01(byDefault);
}

// "E.g.: dirscry" and the arguments.
std::string Example(const DocContext& c, const std::string& args) {
  // No blank is put between the program name and args, so args must begin with one: " --path-check
  // -n" gives "E.g.: dirscry --path-check -n" for a program named dirscry.
  return "E.g.: " + c.Exe + args;
}

// The rules for what counts as a command differ by system, so the whole text is picked at run time
// rather than one text covering both. The context goes unused; the parameter is there because a
// row's Help takes functions of this form.
std::string ExecutablesHelp(const DocContext&) {
  if (platform::CommandsHaveExtensions())
    return "Only what the system runs as a command: names with an extension listed in PATHEXT, "
           "and a name without one tried with each of them in turn, as cmd does: python finds "
           "python.exe. Names and masks match without regard to letter case, whatever -cs "
           "says, and each directory is asked for a plain name (no *, ? or [) in each of its "
           "forms. The current directory is searched first unless "
           "NoDefaultCurrentDirectoryInExePath is set. The first line for a name is the one that "
           "runs; with --conflicts, tool.bat and tool.exe are one command.";
  return "Only what the system runs as a command: regular files you may execute. Names and "
         "masks match letter case exactly, whatever -cs says, and each directory is asked for a "
         "plain name (no *, ? or [) by name, as the shells ask, so one you may search but not "
         "read still counts. An empty PATH "
         "entry is the current directory, as the shells read it. The first line for a name is the "
         "one that runs.";
}

// One sentence is put together from shared parts and system-dependent words. The word "empty"
// moves between two lists: an empty entry is named among the unsafe ones where commands have no
// extensions and among the warnings where they have. Both conditions must stay opposite, or the
// state would be listed twice or not at all.
std::string PathCheckHelp(const DocContext&) {
  const bool windows = platform::CommandsHaveExtensions();
  return std::string("Check every PATH entry (or those of --var or --dir), in order, and say how "
                     "much each state matters: unsafe (") +
         (windows ? "" : "empty, ") +
         "relative, writable by other " + (windows ? "accounts" : "users") +
         " or owned by one, or a parent they may change), broken (not a directory, not "
         "searchable), warning (" +
         (windows ? "empty, " : "") +
         "missing, not readable, the same directory spelt twice) or note (the same directory "
         "through a link). Exit code 2 when an entry is unsafe or broken, 0 otherwise.";
}

// The text differs by system in two places: the note on PATHEXT forms appears just where commands
// have extensions, and the step after the links is either the program of an App Execution Alias or
// the interpreter of a script. The rest is shared, so a change to the order of the report is made
// once for both.
std::string ExplainHelp(const DocContext&) {
  const bool windows = platform::CommandsHaveExtensions();
  return std::string("Explain why each NAME given runs what it runs: every PATH entry in order, "
                     "skipped and why (empty, missing, not a directory, not searchable, a repeat) "
                     "or the names asked there") +
         (windows ? " (each PATHEXT form in order, the current directory first)" : "") +
         " and what was found; then the file that runs, the copies it shadows, its links hop by "
         "hop, " + (windows ? "an App Execution Alias's program, " : "a script's #! interpreter "
         "(through env too), ") +
         "its version block and differing versions of the shadowed copies. Names, not masks. "
         "Exit code 0 when every name runs, 2 otherwise.";
}

// PATH as this system's shell writes a variable, for the texts that say how
// to use it: $PATH, or %PATH% where commands have extensions (Windows).
std::string PathVariable() { return platform::CommandsHaveExtensions() ? "%PATH%" : "$PATH"; }

// The rows, in the order of the help. Each row's Apply runs when the command
// line gives the option, in the reading order below.
constexpr OptionRow kRows[] = {
    // --- Main options ---
    {.Short = "c", .Long = "current-dir", .Category = "main",
     .Help = "Also searches for files in the current directory.",
     .Apply = cli::Switch<&P::SearchCurrentDir>},
    {.Short = "ld", .Long = "list-dirs", .Category = "main",
     .Help = "List directories specified in the %PATH% and exit. You can sort list of directories "
             "with \"-sb\" switch in ascending (\"-sd=a\") or descending (\"-sd=d\") order.",
     .Apply = cli::Switch<&P::ListDirs>},
    {.Short = "cs", .Long = "case-sensitive", .Kind = vkRequired, .Hint = "1|0", .Category = "main",
     .Help = [](const DocContext& c) {
       // The default shown comes from the parameters given to RegisterAppOptions, while kRows is
       // built at compile time. The row therefore holds a function, which is called with the
       // context when the option is registered. OnOff leaves its sentence open, and the text added
       // here starts with the full stop that closes it.
       return OnOff("Case sensitive.", c.Defaults.CaseSensitive) +
              ". Used when searching and sorting files.";
     },
     .Apply = cli::YesNo<&P::CaseSensitive>},
    {.Short = "lm", .Long = "limit", .Kind = vkRequired, .Hint = "n|X|fX|lX", .Category = "main",
     .Help = "File count limit:",
     .Extra = "n | none - no limit (show all files). Default.\r\n"
              "X - show only the first X files.\r\n"
              "fX | firstX - as above\r\n"
              "lX | lastX - show only the last X files.",
     .Apply = cli::ApplyLimit},
    {.Short = "n", .Long = "numbers", .Category = "main", .Help = "Display file numbers.",
     .Apply = cli::Switch<&P::ShowFileNumbers>},
    {.Short = "s", .Long = "size-bytes", .Category = "main", .Help = "Display file size in bytes.",
     .Apply = cli::Switch<&P::ShowFileSizeBytes>},
    {.Short = "S", .Long = "size", .Category = "main",
     .Help = "Display file size in human readable format (e.g. 8KB, 16MB).",
     .Apply = cli::Switch<&P::ShowFileSize>},
    {.Short = "dc", .Long = "date-creation", .Category = "main",
     .Help = "Display file creation time.", .Apply = cli::Switch<&P::ShowFileCreationTime>},
    {.Short = "dw", .Long = "date-write", .Category = "main",
     .Help = "Display file last write (modification) time.",
     .Apply = cli::Switch<&P::ShowFileLastWriteTime>},
    {.Short = "da", .Long = "date-access", .Category = "main",
     .Help = "Display file last access time.", .Apply = cli::Switch<&P::ShowFileLastAccessTime>},
    {.Short = "a", .Long = "attributes", .Category = "main",
     .Help = "Display file attributes (HSRALCE). See additional info below.",
     .Apply = cli::Switch<&P::ShowFileAttrs>},
    {.Short = "vi", .Long = "version-info", .Category = "main",
     .Help = "Displays VersionInfo block from executable files, if available.",
     .Apply = cli::Switch<&P::ShowVersionInfo>},
    {.Short = "u", .Long = "summary", .Category = "main",
     .Help = "Show summary: the number of files found, their total size, elapsed time.",
     .Apply = cli::Switch<&P::ShowSummary>},
    {.Short = "of", .Long = "out-format", .Kind = vkRequired, .Hint = "s|l|f", .Category = "main",
     .Help = "Output format: s, l, f",
     .Extra = "s | Simple - only file names (default)\r\n"
              "l | Long - file names with additional information.\r\n"
              "    Alias for: -n -S -dw -a -u.\r\n"
              "f | Full - displays full information.\r\n"
              "    Alias for: -n -s -S -dc -dw -da -a -vi -u.",
     .Apply = cli::ApplyOutFormat},
    {.Short = "l", .Long = "long", .Category = "main",
     .Help = "Long format. Alias for --out-format=long", .Apply = cli::ApplyLongFormat},
    {.Short = "sl", .Long = "list-separator", .Kind = vkRequired, .Hint = "STR", .Category = "main",
     .Help = [](const DocContext& c) {
       // The quotes show where the separator begins and ends, which matters when it holds blanks.
       return "List separator. Default: \"" + c.Defaults.ListSeparator + "\"";
     },
     .Apply = cli::Text<&P::ListSeparator>},
    {.Short = "sdt", .Long = "dt-separator", .Kind = vkRequired, .Hint = "STR", .Category = "main",
     .Help = [](const DocContext& c) {
       return "Date-time separator. Default: \"" + c.Defaults.DateTimeSeparator + "\"";
     },
     .Apply = cli::Text<&P::DateTimeSeparator>},
    {.Short = "err", .Long = "show-errors", .Kind = vkRequired, .Hint = "1|0", .Category = "main",
     .Help = [](const DocContext& c) { return OnOff("Display errors.", c.Defaults.ShowErrors); },
     .Apply = cli::YesNo<&P::ShowErrors>},

    // --- Sorting ---
    {.Short = "sb", .Long = "sort-by", .Kind = vkOptional, .Hint = "COL", .Category = "sorting",
     .Help = "Sort results by specified column. Available values:",
     .Extra = "name - Sort results by file name. Default.\r\n"
              "size - Sort results by file size.\r\n"
              "dc - Sort results by file creation date.\r\n"
              "dw - Sort results by file last write date.\r\n"
              "da - Sort results by file last access date.\r\n"
              "none - Do not sort results.",
     .Apply = cli::ApplySortBy},
    {.Short = "sd", .Long = "sort-direction", .Kind = vkRequired, .Hint = "a|d",
     .Category = "sorting",
     .Help = "Sorting order. The \"-sb\" switch should be specified. Available values:",
     .Extra = "a | Ascending - Sort results in ascending order. Default.\r\n"
              "d | Descending - Sort results in descending order.",
     .Apply = cli::ApplySortDirection},

    // --- Highlighting ---
    {.Short = "hus", .Long = "highlight-str", .Kind = vkRequired, .Hint = "STR",
     .Category = "colors", .Help = "Highlight string specified by the user.",
     .Apply = cli::Text<&P::HighlightStr>},
    {.Short = "hus2", .Long = "highlight-str2", .Kind = vkRequired, .Hint = "STR",
     .Category = "colors", .Help = "Highlight string specified by the user.",
     .Apply = cli::Text<&P::HighlightStr2>},
    {.Short = "husc", .Long = "highlight-str-cs", .Kind = vkOptional, .Hint = "1|0",
     .Category = "colors",
     .Help = [](const DocContext& c) {
       return OnOff("Take into account (or not) the character size when highlighting the text "
                    "provided by the user.",
                    c.Defaults.HighlightStrCaseSensitive);
     },
     .Apply = cli::ApplyHighlightCase},
    {.Short = "hn", .Long = "highlight-none", .Category = "colors",
     .Help = "Don't highlight any files.", .Apply = cli::ApplyHighlightNone},
    {.Short = "he", .Long = "highlight-exe", .Kind = vkRequired, .Hint = "1|0",
     .Category = "colors",
     .Help = [](const DocContext& c) {
       return OnOff("Highlight executable files - EXE.", c.Defaults.HighlightExe);
     },
     .Apply = cli::YesNo<&P::HighlightExe>},
    {.Short = "hd", .Long = "highlight-dll", .Kind = vkRequired, .Hint = "1|0",
     .Category = "colors",
     .Help = [](const DocContext& c) {
       return OnOff("Highlight DLL libraries.", c.Defaults.HighlightDll);
     },
     .Apply = cli::YesNo<&P::HighlightDll>},
    {.Short = "hb", .Long = "highlight-bat", .Kind = vkRequired, .Hint = "1|0",
     .Category = "colors",
     .Help = [](const DocContext& c) {
       return OnOff("Highlight batch scripts - BAT.", c.Defaults.HighlightBat);
     },
     .Apply = cli::YesNo<&P::HighlightBat>},
    {.Short = "hc", .Long = "highlight-cmd", .Kind = vkRequired, .Hint = "1|0",
     .Category = "colors",
     .Help = [](const DocContext& c) {
       return OnOff("Highlight CMD scripts.", c.Defaults.HighlightCmd);
     },
     .Apply = cli::YesNo<&P::HighlightCmd>},
    {.Short = "hp", .Long = "highlight-bpl", .Kind = vkRequired, .Hint = "1|0",
     .Category = "colors",
     .Help = [](const DocContext& c) {
       return OnOff("Highlight BPL libraries.", c.Defaults.HighlightBpl);
     },
     .Apply = cli::YesNo<&P::HighlightBpl>},

    // --- Checksum & hash ---
    {.Long = "crc", .Category = "hash", .Help = "Calculate CRC32 checksums of found files.",
     .Apply = cli::Switch<&P::CalcCrc32>},
    {.Long = "md5", .Category = "hash", .Help = "Calculate MD5 hash of found files.",
     .Apply = cli::Switch<&P::CalcMd5>},
    {.Long = "sha1", .Category = "hash", .Help = "Calculate SHA-1 hash of found files.",
     .Apply = cli::Switch<&P::CalcSha1>},
    {.Long = "sha2", .Category = "hash", .Help = "Calculate SHA-2-256 hash of found files.",
     .Apply = cli::Switch<&P::CalcSha2>},

    // --- More options ---
    {.Short = "j", .Long = "jobs", .Kind = vkRequired, .Hint = "N", .Category = "more",
     .Help = "Threads for the work on each found file (status, checksums, version blocks) and for "
             "listing the directories of a tree (--depth): 1 to 1024. Default: the number of "
             "processors the program may run on. 1 does all work in one thread.",
     .Apply = cli::ApplyJobs},
    {.Long = "generate", .Kind = vkRequired, .Hint = "KIND", .Category = "more",
     .Help = "Write a document made from this option table to standard output and exit:",
     .Extra = [](const DocContext& c) {
       // The kinds come from GenerateKindsInfo instead of being spelt out here, as the values of
       // --color are. The example is appended directly to that text, so a line break between the
       // two has to come from there.
       return GenerateKindsInfo() + Example(c, " --generate=man | man -l -");
     },
     .Apply = cli::Ends<Ending::kGenerate>},
    {.Long = "color", .Kind = vkRequired, .Hint = "WHEN", .Category = "more",
     .Help = "When to colour the output:",
     .Extra = "auto - on a console or terminal, unless NO_COLOR is set\r\n"
              "    or TERM=dumb. Default.\r\n"
              "always - also to a pipe or file; control bytes in names\r\n"
              "    then show as \\xHH, as on a terminal.\r\n"
              "never - no colours.",
     .Apply = cli::ApplyColor},
    {.Long = "json", .Category = "more",
     .Help = "Write JSON Lines: one object per shown file (with -ld, per directory) and a summary "
             "last. Messages go to standard error.",
     .Apply = cli::ApplyJson},
    {.Short = "0", .Long = "print0", .Category = "more",
     .Help = "Write only the full names, each followed by a NUL byte (for xargs -0). Messages go "
             "to standard error.",
     .Apply = cli::ApplyPrint0},
    {.Long = "sums", .Kind = vkRequired, .Hint = "FORM", .Category = "more",
     .Help = "Write the digests that --crc, --md5, --sha1 and --sha2 ask for as checksum lines "
             "instead of the listing, file by file in the listing's order. Messages go to standard "
             "error.",
     .Extra = [](const DocContext& c) {
       // The adjacent literals join into one before the example is added, and the last of them
       // ends with a line break, which puts the example on its own line.
       return "gnu - \"<hex>  <name>\", as sha256sum writes it and -c reads it:\r\n"
              "    exactly one of --md5, --sha1, --sha2.\r\n"
              "bsd - \"SHA256 (<name>) = <hex>\", as sha256sum --tag writes it:\r\n"
              "    a line per digest, MD5, SHA1, SHA256, CRC32.\r\n" +
              Example(c, " \"*\" --sha2 --sums=gnu > sums.txt");
     },
     .Apply = cli::ApplySums},
    {.Long = "check", .Kind = vkRequired, .Hint = "FILE", .Category = "more",
     .Help = "Verify the files that checksum file FILE names (--check=- reads standard input; may "
             "be given several times): GNU or BSD lines, or the records of --json. Each file is "
             "read once for all its digests, on every thread, and gets the verdict sha256sum "
             "gives when checking: OK, FAILED, FAILED open or read; -q writes only the failures. "
             "The summary of --json holds its search: checking such a baseline runs it again and "
             "tells the files new and gone since and, with -x, each name that now runs another "
             "file. Exit code 0 when every file verified, 1 otherwise.",
     .Extra = [](const DocContext& c) {
       // The two examples form a pair: the first writes a baseline, the second checks it. The
       // first one has -x because the report of names that now run another file depends on it, as
       // the help text above says.
       return Example(c, " \"*\" -x --sha2 --json > baseline.json") + "\r\n" +
              Example(c, " --check=baseline.json");
     },
     .Apply = cli::ApplyCheck},
    {.Long = "var", .Kind = vkRequired, .Hint = "NAME", .ValueType = vtVariable, .Category = "more",
     .Help = [](const DocContext&) {
       return "Search the directories of environment variable NAME instead of " + PathVariable() +
              ", split and cleaned as " + PathVariable() + " is. Also used by -ld and --path-check.";
     },
     .Extra = [](const DocContext& c) {
       // Each system gets a variable and a mask that make sense there: header files through
       // INCLUDE, or shared libraries through LD_LIBRARY_PATH.
       return Example(c, platform::CommandsHaveExtensions() ? " \"*.h\" --var=INCLUDE"
                                                            : " \"libssl*\" --var=LD_LIBRARY_PATH");
     },
     .Apply = cli::ApplyDirsVar},
    {.Long = "dir", .Kind = vkRequired, .Hint = "DIR", .ValueType = vtDirectory, .Category = "more",
     .Help = "Search directory DIR instead of those of the variable. May be given several times: "
             "the directories are searched in the order given, each once.",
     .Extra = [](const DocContext& c) {
       // The directory in the first example holds a blank, so the quotes around it are part of the
       // command to type; the second path needs none.
       return Example(c, platform::CommandsHaveExtensions()
                             ? " \"*.dll\" --dir=\"C:\\Program Files\" --depth=8 -vi"
                             : " \"*.so*\" --dir=/usr/lib --depth=8 -s");
     },
     .Apply = cli::ApplyGivenDirs},
    {.Long = "depth", .Kind = vkRequired, .Hint = "N", .Category = "more",
     .Help = [](const DocContext& c) {
       // The range in this text is the one TryParseDepth accepts, 0 to 65535, and is written out
       // in both places, so the two must be changed together.
       return "Also search the subdirectories of every searched directory, down to N levels (0 - "
              "65535). Default: " + std::to_string(c.Defaults.RecurseDepth);
     },
     .Apply = cli::ApplyDepth},
    {.Short = "q", .Long = "quiet", .Category = "more",
     .Help = "Quiet: nothing on standard output. The exit code alone tells whether a file was "
             "found (0) or not (2); the search stops at the first file found. Messages go to "
             "standard error. With --check, only the failures are written.",
     .Extra = [](const DocContext& c) {
       // The example rests on the exit code: -q ends with 0 when make is found, so the shell goes
       // on to the echo, and with 2 when it is not, so the echo is skipped.
       return Example(c, " make -q && echo \"make is on PATH\"");
     },
     .Apply = cli::Switch<&P::Quiet>},
    {.Short = "x", .Long = "executables", .Category = "more", .Help = ExecutablesHelp,
     .Extra = [](const DocContext& c) {
       return Example(c, platform::CommandsHaveExtensions() ? " python -x" : " python3 -x");
     },
     .Apply = cli::Switch<&P::CommandsOnly>},
    {.Long = "conflicts", .Category = "more",
     .Help = "Only names found in more than one directory (one file reached through two "
             "directories counts once). A name's entries stand together in search order, the one "
             "that runs first; the others are shadowed (dark grey on a terminal). The limits "
             "count names; sorting orders the names by their first entry, whose own order stays.",
     .Extra = [](const DocContext& c) { return Example(c, " \"*\" -x --conflicts"); },
     .Apply = cli::Switch<&P::ShowConflicts>},
    {.Long = "path-check", .Category = "more", .Help = PathCheckHelp,
     .Extra = [](const DocContext& c) { return Example(c, " --path-check -n"); },
     .Apply = cli::Switch<&P::CheckPath>},
    {.Long = "explain", .Category = "more", .Help = ExplainHelp,
     .Extra = [](const DocContext& c) {
       return Example(c, platform::CommandsHaveExtensions() ? " --explain python" : " --explain python3");
     },
     .Apply = cli::Switch<&P::Explain>},

    // --- Information ---
    {.Short = "h", .Long = "help", .Category = "info", .Help = "Show this help.",
     .Apply = cli::Ends<Ending::kHelp>},
    {.Short = "hh", .Long = "help-online", .Category = "info", .Help = "Online help.",
     .Apply = cli::Ends<Ending::kHelpPage>},
    {.Short = "?", .Apply = cli::Ends<Ending::kHelp>, .Hidden = true},
    {.Short = "V", .Long = "version", .Category = "info",
     .Help = "Show application name and version.", .Apply = cli::Ends<Ending::kBanner>},
    {.Short = "vs", .Long = "version-short", .Category = "info",
     .Help = "Show only the version number and exit.", .Apply = cli::Ends<Ending::kVersionShort>},
    {.Long = "home", .Category = "info", .Help = "Opens program home page in the default browser.",
     .Apply = cli::Ends<Ending::kHomePage>},
};

// The reading order (cli::ReadingOrder). The first request or bad value in it
// is what a command line comes to, so it is the program's order of
// precedence, not the command line's and not the help's.
// Output: --json before -0, which tells the two apart.
// --sums after both, which it clashes with; --check before -q, which keeps
// its failures on standard output.
constexpr std::string_view kOutputOrder[] = {"color", "json", "0", "sums", "check", "q"};
// Position decides between requests on one line: with both -h and -V the help is shown, since "h"
// stands before "V", and -vs wins over both. The names are key names, the short one where a row
// has it and the long one otherwise, as with "home". The hidden "?" is listed too, because
// EveryRowIsReadOnce counts hidden rows.
constexpr std::string_view kFirstEndingOrder[] = {"vs", "h", "?", "V", "home", "hh"};
// A list of its own, though it has one entry, because this request waits until the command line
// has proved sound, while those of kFirstEndingOrder come before any error is reported.
constexpr std::string_view kLastEndingOrder[] = {"generate"};
// Values: -hn before the single file types' options, which may switch one
// back on; -sb before -sd, which looks at the column.
constexpr std::string_view kValueOrder[] = {
    // Columns.
    "l", "of", "s", "S", "dc", "a", "dw", "da",
    // Limit, threads, separators, yes/no values.
    "lm", "j", "sl", "sdt", "cs", "err",
    // Sorting.
    "sb", "sd",
    // Switches.
    "n", "c", "crc", "md5", "sha1", "sha2", "ld", "vi", "x", "conflicts", "path-check", "explain", "u",
    // Highlighting.
    "hus", "hus2", "husc", "hn", "he", "hd", "hb", "hc", "hp",
    // Where to search, and how deep.
    "var", "dir", "depth",
};

// The spans point at the arrays above and own nothing, so those arrays must live as long as this
// object, which they do at namespace scope. EmptyCommandLine repeats a name from FirstEndings
// instead of adding one, so EveryRowIsReadOnce leaves it out of its lists.
constexpr cli::ReadingOrder kReadingOrder{.Output = kOutputOrder,
                                          .FirstEndings = kFirstEndingOrder,
                                          .EmptyCommandLine = "h",
                                          .LastEndings = kLastEndingOrder,
                                          .Values = kValueOrder};

// Checks both directions between rows and lists. First, each row's key name must occur exactly
// once over the four lists; then the number of names must equal the number of rows, which rules
// out names without a row. With 54 rows the lists hold 6 + 6 + 1 + 41 = 54 names. Two rows sharing
// one key fail as well: each finds its single name, but the rows then outnumber the names.
constexpr bool EveryRowIsReadOnce() {
  const std::span<const std::string_view> lists[] = {
      kReadingOrder.Output, kReadingOrder.FirstEndings, kReadingOrder.LastEndings,
      kReadingOrder.Values};
  std::size_t listed = 0;
  for (const OptionRow& row : kRows) {
    // Counts the matches instead of stopping at the first one, so that a name listed twice, in one
    // list or in two, gives 2 and fails just as a missing one gives 0.
    int found = 0;
    for (const auto& list : lists)
      for (std::string_view name : list) found += name == cli::KeyName(row) ? 1 : 0;
    if (found != 1) return false;
    ++listed;
  }
  // The loop above cannot see a name that belongs to no row. If the row for "q" were removed but
  // its name left in kOutputOrder, the remaining rows would still be found once each, and the
  // names would exceed them by one.
  std::size_t names = 0;
  for (const auto& list : lists) names += list.size();
  return names == listed;
}
// Adding, removing or renaming an option without the matching change in the order lists stops the
// build here. FindOptionRow relies on this too: a name taken from the reading order has a row, so
// looking it up does not give nullptr.
static_assert(EveryRowIsReadOnce(), "every option is read exactly once");

}  // namespace

// Built from the same rows as the help, so a new row in the "more" category shows up in the usage
// line without a change here.
std::string MoreOptionsSynopsis() {
  std::string words;
  for (const OptionRow& row : kRows) {
    // Hidden is tested first, so the "?" row, which sets no Category, is passed over before its
    // category is looked at. The string_view makes this a comparison of characters, not of
    // pointers.
    if (row.Hidden || std::string_view(row.Category) != "more") continue;
    // The short name is preferred: "-j" for jobs, but "--generate" where there is none. The test
    // reads the first character, so a row without a short name must hold an empty string there,
    // not a null pointer.
    std::string word = row.Short[0] != '\0' ? std::string("-") + row.Short : std::string("--") + row.Long;
    // A required value follows as it stands, so the row for jobs gives "-j=N". An optional value
    // gets brackets of its own, as in "=[COL]"; no row of this category has one at present.
    if (row.Kind == vkRequired) word += std::string("=") + row.Hint;
    if (row.Kind == vkOptional) word += std::string("=[") + row.Hint + "]";
    // Each word brings its leading blank, so the result can be appended straight to a usage line;
    // with no matching row it would be empty.
    words += " [" + word + "]";
  }
  return words;
}

// Hands out kCategories as strings of the caller's own, key first and heading second, in the order
// of the help.
std::vector<std::pair<std::string, std::string>> OptionCategories() {
  std::vector<std::pair<std::string, std::string>> categories;
  for (const auto& category : kCategories) categories.emplace_back(category[0], category[1]);
  return categories;
}

// Sets up the parser first, then walks the rows in table order, registering each option before
// adding its value type and extra lines, since those calls refer to it by name. The texts are
// fixed at this point: later changes to p do not reach them. Must run before OptionsHelpText,
// which works on the options registered here.
void RegisterAppOptions(TVXCmdLineParser& clp, const TAppParams& p, const std::string& exeName) {
  clp.SetCommandLineSource(clsRawCommandLine);
  clp.SetUsageLayout(ulTwoColumns);
  clp.SetAllowDuplicateNames(true);
  // The names and masks to search for stand on the command line without a dash, like python in
  // "python -x", so they have to be kept along with the options.
  clp.SetCollectNonOptions(true);
  // The program's file name in the examples, as it stands in the tagged help.
  const DocContext context{p, UntaggedLiteral(exeName)};
  for (const OptionRow& row : kRows) {
    // Of turns the row's help, whether a literal or a function, into the final text for this
    // context, defaults and program name included.
    clp.RegisterOption(row.Short, row.Long, row.Kind, row.Hidden, row.Help.Of(context), row.Hint,
                       row.Category);
    // Just --var and --dir set another type. For the rest no call is made, so the parser's own
    // default has to mean plain text.
    if (row.ValueType != vtText) clp.SetOptionValueType(std::string(cli::KeyName(row)), row.ValueType);
    // The extra lines are stored under the key name, which is the short name for some rows and the
    // long one for others. OptionsHelpText has to allow for both when it looks them up.
    if (!row.Extra.Empty())
      clp.SetOptionExtraInfo(std::string(cli::KeyName(row)), row.Extra.Of(context),
                             kExtraInfoIndent);
  }
}

// Works in two passes: it first sets a new indent for the extra lines of the "more" options, then
// writes the sections one after another. The first pass changes clp, which is why the parameter is
// not const, and it has to come first because the text is laid out with the indent stored at that
// time.
std::string OptionsHelpText(TVXCmdLineParser& clp) {
  // The new category measures its own option column, as every category does;
  // its extra lines start two columns past its help texts, as those of the
  // main options do, wherever that column falls.
  const std::int32_t moreIndent =
      clp.OptionsHelpColumn(kUsagePrefix, "more", kUsageLineLength, kUsageSeparator,
                            kUsageOptionColumn) + 2;
  // Other categories keep the indent given at registration, kExtraInfoIndent.
  for (const TClpOption& option : clp.Options()) {
    if (option.Category != "more") continue;
    // Both names are tried because the extra lines may be stored under either: those of -q under
    // "q", those of --depth under "depth". Options without extra lines fail the lookup and stay as
    // they are, and an empty name is not looked up.
    for (const std::string& name : {option.ShortName, option.LongName}) {
      TClpOptionExtraInfo info;
      if (!name.empty() && clp.TryGetOptionExtraInfo(name, info))
        clp.SetOptionExtraInfo(name, info.Text, moreIndent);
    }
  }

  std::string text = ExtraInfoHeader();
  const std::size_t categoryCount = std::size(kCategories);
  for (std::size_t i = 0; i < categoryCount; ++i) {
    // The heading is written with colour tags, so the result is tagged text that still has to be
    // rendered. This is also why the program's name goes through UntaggedLiteral before it enters
    // the examples.
    text += std::string("<color=yellow>") + kCategories[i][1] + "</color>\r\n";
    text += clp.OptionsUsageText(kUsagePrefix, kCategories[i][0], kUsageLineLength,
                                      kUsageSeparator, kUsageOptionColumn);
    // A blank line separates one category from the next. After the last one a single line break is
    // enough, since the footer follows: with six categories, i = 5 gives 6 < 6, which is false.
    text += (i + 1 < categoryCount) ? "\r\n\r\n" : "\r\n";
  }
  return text + ExtraInfoFooter();
}

namespace cli {

// A view of the table itself, not a copy. The rows are constants with static storage, so the span
// stays valid for the whole run.
std::span<const OptionRow> OptionRows() { return kRows; }

// Compares with the key name alone, letter case included: "s" and "S" are different rows, and
// "jobs" finds nothing because the key of that row is "j". The pointer leads into the constant
// table, so the caller must not free it and may keep it.
const OptionRow* FindOptionRow(std::string_view keyName) {
  for (const OptionRow& row : kRows)
    if (KeyName(row) == keyName) return &row;
  return nullptr;
}

const ReadingOrder& OptionReadingOrder() { return kReadingOrder; }

}  // namespace cli
