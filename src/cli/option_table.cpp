// The option table: the parser's settings, every option in its category with
// its help text, and the options section of the help built from them.
#include <string>

#include "cli/option_table.h"

#include "cli/app_params.h"
#include "cli/generated_docs.h"
#include "cli/help_texts.h"
#include "console/color_parser.h"
#include "platform/process.h"

namespace {

const char* const kCategories[][2] = {
    {"main", "Main options:"},        {"sorting", "Sorting:"},
    {"colors", "Highlighting:"},      {"hash", "Checksum & hash:"},
    {"more", "More options:"},
    {"info", "Information:"},
};

const char* const kLimitValues =
    "n | none - no limit (show all files). Default.\r\n"
    "X - show only the first X files.\r\n"
    "fX | firstX - as above\r\n"
    "lX | lastX - show only the last X files.";
const char* const kOutFormatValues =
    "s | Simple - only file names (default)\r\n"
    "l | Long - file names with additional information.\r\n"
    "    Alias for: -n -S -dw -a -u.\r\n"
    "f | Full - displays full information.\r\n"
    "    Alias for: -n -s -S -dc -dw -da -a -vi -u.";
const char* const kSortByValues =
    "name - Sort results by file name. Default.\r\n"
    "size - Sort results by file size.\r\n"
    "dc - Sort results by file creation date.\r\n"
    "dw - Sort results by file last write date.\r\n"
    "da - Sort results by file last access date.\r\n"
    "none - Do not sort results.";
const char* const kSortDirectionValues =
    "a | Ascending - Sort results in ascending order. Default.\r\n"
    "d | Descending - Sort results in descending order.";

constexpr std::int32_t kExtraInfoIndent = 32;
// How the options section of the help is laid out, category by category.
const char kUsagePrefix[] = "  ";
const char kUsageSeparator[] = "  ";
constexpr std::int32_t kUsageLineLength = 102;
constexpr std::int32_t kUsageOptionColumn = 30;

std::string Bool01(bool value) { return value ? "1" : "0"; }

std::string ExecutablesHelp() {
  if (platform::CommandsHaveExtensions())
    return "Only what the system runs as a command: names with an extension listed in PATHEXT, and a "
           "name without one tried with each of them in turn, as cmd does: python finds "
           "python.exe. The current directory is searched first unless "
           "NoDefaultCurrentDirectoryInExePath is set. The first line for a name is the one that "
           "runs.";
  return "Only what the system runs as a command: regular files you may execute. An empty PATH "
         "entry is the current directory, as the shells read it. The first line for a name is the "
         "one that runs.";
}

std::string PathCheckHelp() {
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

}  // namespace

std::vector<std::pair<std::string, std::string>> OptionCategories() {
  std::vector<std::pair<std::string, std::string>> categories;
  for (const auto& category : kCategories) categories.emplace_back(category[0], category[1]);
  return categories;
}

void RegisterAppOptions(TVXCmdLineParser& clp, const TAppParams& p, const std::string& exeName) {
  clp.SetCommandLineSource(clsRawCommandLine);
  clp.SetUsageLayout(ulTwoColumns);
  clp.SetAllowDuplicateNames(true);
  clp.SetCollectNonOptions(true);

  const std::string onOff = "1 - enabled, 0 - disabled. Default: ";
  auto both = [&clp](const char* shortName, const char* longName, TClpValueKind kind,
                     const std::string& help, const char* hint, const char* category) {
    clp.RegisterOption(shortName, longName, kind, false, help, hint, category);
  };
  auto longOnly = [&clp](const char* longName, const std::string& help, const char* category) {
    clp.RegisterLongOption(longName, vkNone, false, help, "", category);
  };

  both("c", "current-dir", vkNone, "Also searches for files in the current directory.", "", "main");
  both("ld", "list-dirs", vkNone,
       "List directories specified in the %PATH% and exit. You can sort list of directories with "
       "\"-sb\" switch in ascending (\"-sd=a\") or descending (\"-sd=d\") order.",
       "", "main");
  both("cs", "case-sensitive", vkRequired,
       "Case sensitive. 1 - enabled, 0 - disabled. Default: " + Bool01(p.CaseSensitive) +
           ". Used when searching and sorting files.",
       "1|0", "main");
  both("lm", "limit", vkRequired, "File count limit:", "n|X|fX|lX", "main");
  clp.SetOptionExtraInfo("lm", kLimitValues, kExtraInfoIndent);
  both("n", "numbers", vkNone, "Display file numbers.", "", "main");
  both("s", "size-bytes", vkNone, "Display file size in bytes.", "", "main");
  both("S", "size", vkNone, "Display file size in human readable format (e.g. 8KB, 16MB).", "", "main");
  both("dc", "date-creation", vkNone, "Display file creation time.", "", "main");
  both("dw", "date-write", vkNone, "Display file last write (modification) time.", "", "main");
  both("da", "date-access", vkNone, "Display file last access time.", "", "main");
  both("a", "attributes", vkNone, "Display file attributes (HSRALCE). See additional info below.", "",
       "main");
  both("vi", "version-info", vkNone, "Displays VersionInfo block from executable files, if available.",
       "", "main");
  both("u", "summary", vkNone,
       "Show summary: the number of files found, their total size, elapsed time.", "", "main");
  both("of", "out-format", vkRequired, "Output format: s, l, f", "s|l|f", "main");
  clp.SetOptionExtraInfo("of", kOutFormatValues, kExtraInfoIndent);
  both("l", "long", vkNone, "Long format. Alias for --out-format=long", "", "main");
  both("sl", "list-separator", vkRequired, "List separator. Default: \"" + p.ListSeparator + "\"",
       "STR", "main");
  both("sdt", "dt-separator", vkRequired,
       "Date-time separator. Default: \"" + p.DateTimeSeparator + "\"", "STR", "main");
  both("err", "show-errors", vkRequired, "Display errors. " + onOff + Bool01(p.ShowErrors), "1|0",
       "main");

  both("sb", "sort-by", vkOptional, "Sort results by specified column. Available values:", "COL",
       "sorting");
  clp.SetOptionExtraInfo("sb", kSortByValues, kExtraInfoIndent);
  both("sd", "sort-direction", vkRequired,
       "Sorting order. The \"-sb\" switch should be specified. Available values:", "a|d", "sorting");
  clp.SetOptionExtraInfo("sd", kSortDirectionValues, kExtraInfoIndent);

  both("hus", "highlight-str", vkRequired, "Highlight string specified by the user.", "STR", "colors");
  both("hus2", "highlight-str2", vkRequired, "Highlight string specified by the user.", "STR",
       "colors");
  both("husc", "highlight-str-cs", vkOptional,
       "Take into account (or not) the character size when highlighting the text provided by the "
       "user. " + onOff + Bool01(p.HighlightStrCaseSensitive),
       "1|0", "colors");
  both("hn", "highlight-none", vkNone, "Don't highlight any files.", "", "colors");
  both("he", "highlight-exe", vkRequired,
       "Highlight executable files - EXE. " + onOff + Bool01(p.HighlightExe), "1|0", "colors");
  both("hd", "highlight-dll", vkRequired, "Highlight DLL libraries. " + onOff + Bool01(p.HighlightDll),
       "1|0", "colors");
  both("hb", "highlight-bat", vkRequired,
       "Highlight batch scripts - BAT. " + onOff + Bool01(p.HighlightBat), "1|0", "colors");
  both("hc", "highlight-cmd", vkRequired, "Highlight CMD scripts. " + onOff + Bool01(p.HighlightCmd),
       "1|0", "colors");
  both("hp", "highlight-bpl", vkRequired, "Highlight BPL libraries. " + onOff + Bool01(p.HighlightBpl),
       "1|0", "colors");

  longOnly("crc", "Calculate CRC32 checksums of found files.", "hash");
  longOnly("md5", "Calculate MD5 hash of found files.", "hash");
  longOnly("sha1", "Calculate SHA-1 hash of found files.", "hash");
  longOnly("sha2", "Calculate SHA-2-256 hash of found files.", "hash");

  // The program's file name in the examples, as it stands in the tagged help.
  const std::string exe = UntaggedLiteral(exeName);
  both("j", "jobs", vkRequired,
       "Threads for the work on each found file (status, checksums, version blocks) and for "
       "listing the directories of a tree (--depth): 1 to 1024. Default: the number of "
       "processors the program may run on. 1 does all work in one thread.",
       "N", "more");
  clp.RegisterLongOption("generate", vkRequired, false,
                         "Write a document made from this option table to standard output and "
                         "exit:",
                         "KIND", "more");
  clp.SetOptionExtraInfo("generate",
                         GenerateKindsInfo() + "E.g.: " + exe + " --generate=man | man -l -",
                         kExtraInfoIndent);

  clp.RegisterLongOption("color", vkRequired, false, "When to colour the output:", "WHEN", "more");
  clp.SetOptionExtraInfo("color",
                         "auto - on a console or terminal, unless NO_COLOR is set\r\n"
                         "    or TERM=dumb. Default.\r\n"
                         "always - also to a pipe or file.\r\n"
                         "never - no colours.",
                         kExtraInfoIndent);
  longOnly("json",
           "Write JSON Lines: one object per shown file (with -ld, per directory) and a summary "
           "last. Messages go to standard error.",
           "more");
  both("0", "print0", vkNone,
       "Write only the full names, each followed by a NUL byte (for xargs -0). Messages go to "
       "standard error.",
       "", "more");

  clp.RegisterLongOption("var", vkRequired, false,
                         "Search the directories of environment variable NAME instead of %PATH%, "
                         "split and cleaned as %PATH% is. Also used by -ld and --path-check.",
                         "NAME", "more");
  clp.SetOptionExtraInfo("var", "E.g.: " + exe + " \"libssl*\" --var=LD_LIBRARY_PATH",
                         kExtraInfoIndent);
  clp.RegisterLongOption("dir", vkRequired, false,
                         "Search directory DIR instead of those of the variable. May be given "
                         "several times: the directories are searched in the order given, each "
                         "once.",
                         "DIR", "more");
  clp.SetOptionExtraInfo(
      "dir", "E.g.: " + exe + " \"*.dll\" --dir=\"C:\\Program Files\" --depth=8 -vi",
      kExtraInfoIndent);
  clp.RegisterLongOption("depth", vkRequired, false,
                         "Also search the subdirectories of every searched directory, down to N "
                         "levels (0 - 65535). Default: " +
                             std::to_string(p.RecurseDepth),
                         "N", "more");
  both("q", "quiet", vkNone,
       "Quiet: nothing on standard output. The exit code alone tells whether a file was found "
       "(0) or not (2); the search stops at the first file found. Messages go to standard error.",
       "", "more");
  clp.SetOptionExtraInfo("q", "E.g.: " + exe + " make -q && echo \"make is on PATH\"",
                         kExtraInfoIndent);
  both("x", "executables", vkNone, ExecutablesHelp(), "", "more");
  longOnly("conflicts",
           "Only names found in more than one directory (one file reached through two directories "
           "counts once). A name's entries stand together in search order, the one that runs "
           "first; the others are shadowed (dark grey on a terminal). The limits count names; "
           "sorting orders the names by their first entry, whose own order stays.",
           "more");
  longOnly("path-check", PathCheckHelp(), "more");
  clp.SetOptionExtraInfo(
      "x", "E.g.: " + exe + (platform::CommandsHaveExtensions() ? " python -x" : " python3 -x"),
      kExtraInfoIndent);
  clp.SetOptionExtraInfo("conflicts", "E.g.: " + exe + " \"*\" -x --conflicts", kExtraInfoIndent);
  clp.SetOptionExtraInfo("path-check", "E.g.: " + exe + " --path-check -n", kExtraInfoIndent);

  both("h", "help", vkNone, "Show this help.", "", "info");
  both("hh", "help-online", vkNone, "Online help.", "", "info");
  clp.RegisterShortOption("?", vkNone, true, "", "", "");
  both("V", "version", vkNone, "Show application name and version.", "", "info");
  both("vs", "version-short", vkNone, "Show only the version number and exit.", "", "info");
  longOnly("home", "Opens program home page in the default browser.", "info");
}

std::string OptionsHelpText(TVXCmdLineParser& clp) {
  // The new category measures its own option column, as every category does;
  // its extra lines start two columns past its help texts, as those of the
  // main options do, wherever that column falls.
  const std::int32_t moreIndent =
      clp.OptionsHelpColumn(kUsagePrefix, "more", kUsageLineLength, kUsageSeparator,
                            kUsageOptionColumn) + 2;
  for (const TClpOption& option : clp.Options()) {
    if (option.Category != "more") continue;
    for (const std::string& name : {option.ShortName, option.LongName}) {
      TClpOptionExtraInfo info;
      if (!name.empty() && clp.TryGetOptionExtraInfo(name, info))
        clp.SetOptionExtraInfo(name, info.Text, moreIndent);
    }
  }

  std::string text = ExtraInfoHeader();
  const std::size_t categoryCount = std::size(kCategories);
  for (std::size_t i = 0; i < categoryCount; ++i) {
    text += std::string("<color=yellow>") + kCategories[i][1] + "</color>\r\n";
    text += clp.OptionsUsageText(kUsagePrefix, kCategories[i][0], kUsageLineLength,
                                      kUsageSeparator, kUsageOptionColumn);
    text += (i + 1 < categoryCount) ? "\r\n\r\n" : "\r\n";
  }
  return text + ExtraInfoFooter();
}
