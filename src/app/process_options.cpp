// ProcessOptions: the early endings in their order of precedence, then every
// option into AppParams and the file masks into Masks. The first error ends
// the run; later options are not examined.
#include <string>

#include "app/app.h"
#include "cli/option_values.h"
#include "console/output.h"
#include "platform/filesystem.h"
#include "support/strings.h"

namespace {

const char* const kExpected01 = "\r\nExpected: 1 or 0";

// What separates directories in a path: "/" on both targets, "\\" too on
// Windows.
std::string DirectorySeparators() {
  std::string separators = "/";
  if (platform::PathDelimiter() != '/') separators += platform::PathDelimiter();
  return separators;
}

}  // namespace

void TApp::ProcessOptions() {
  const TVXCmdLineParser& clp = *CmdLineParser;
  TAppParams& p = AppParams;

  // Where texts go is settled before the first is written; a bad value of
  // these options is reported with the other command-line errors.
  const std::string outputError = ApplyOutputOptions();

  // --- Requests that end the run at once, before any value is examined ---
  if (clp.IsOptionSet("vs")) {
    Output().Write(VersionStr(false));
    SetExitCode(0);
    Terminate();
    return;
  }
  if (ArgCount() == 0 || clp.IsOptionSet("h") || clp.IsLongOptionSet("help") ||
      clp.IsOptionSet("?")) {
    DisplayHelpAndExit(0);
    return;
  }
  if (clp.IsOptionSet("V") || clp.IsOptionSet("version")) {
    DisplayBannerAndExit(0);
    return;
  }
  if (clp.IsLongOptionSet("home") || clp.IsOptionSet("hh")) {
    const bool home = clp.IsLongOptionSet("home");
    std::string reason;
    if (home ? GoToHomePage(reason) : GoToHelpPage(reason)) {
      SetExitCode(0);
    } else {
      DisplayError("Cannot open " + (home ? HomePage : HelpPage) + " in a browser: " + reason);
      SetExitCode(1);
    }
    Terminate();
    return;
  }
  if (clp.ErrorCount() > 0) {
    DisplayErrorAndExit(clp.ErrorsText(), 2);
    return;
  }
  if (!outputError.empty()) {
    DisplayErrorAndExit(outputError, 2);
    return;
  }
  if (clp.IsLongOptionSet("generate")) {
    GenerateAndExit(clp.GetOptionValue("generate"));
    return;
  }

  // A yes/no option: true when it was not given or read well; otherwise the
  // run has ended with its message.
  auto readBool = [&](const char* name, bool& field) {
    if (!clp.IsOptionSet(name)) return true;
    if (clp.TryGetOptionValueAsBool(name, field, "1", "0", true)) return true;
    DisplayErrorAndExit(std::string("Invalid value for option \"-") + name +
                            "\": " + clp.GetOptionValue(name) + kExpected01,
                        2);
    return false;
  };
  auto showLong = [&p] {
    p.ShowFileNumbers = p.ShowFileSize = p.ShowFileLastWriteTime = p.ShowFileAttrs =
        p.ShowSummary = true;
  };

  p.Quiet = clp.IsOptionSet("q");

  // --- Columns ---
  if (clp.IsOptionSet("l")) showLong();
  if (clp.IsOptionSet("of")) {
    const std::string value = clp.GetOptionValue("of");
    const std::string format = UpperTrim(value);
    if (format == "L" || format == "LONG") {
      showLong();
    } else if (format == "F" || format == "FULL") {
      p.ShowFileNumbers = p.ShowFileSizeBytes = p.ShowFileSize = p.ShowFileLastWriteTime =
          p.ShowFileCreationTime = p.ShowFileAttrs = p.ShowVersionInfo =
              p.ShowFileLastAccessTime = p.ShowSummary = true;
    } else if (format != "S" && format != "SIMPLE") {
      DisplayErrorAndExit("Invalid value for output format: " + value +
                              "\r\nValid values: s, Simple, l, Long, f, Full",
                          2);
      return;
    }
  }
  if (clp.IsOptionSet("s")) p.ShowFileSizeBytes = true;
  if (clp.IsOptionSet("S")) p.ShowFileSize = true;
  if (clp.IsOptionSet("dc")) p.ShowFileCreationTime = true;
  if (clp.IsOptionSet("a")) p.ShowFileAttrs = true;
  if (clp.IsOptionSet("dw")) p.ShowFileLastWriteTime = true;
  if (clp.IsOptionSet("da")) p.ShowFileLastAccessTime = true;

  // --- Limit, separators, switches with values ---
  if (clp.IsOptionSet("lm")) {
    const std::string value = clp.GetOptionValue("lm");
    std::string errorText;
    if (!TryParseLimit(value, p.LimitMode, p.LimitCount, errorText)) {
      std::string message = "Invalid value for \"--limit\" option: " + value;
      if (!errorText.empty()) message += "\r\n" + errorText;
      DisplayErrorAndExit(message, 2);
      return;
    }
  }
  if (clp.IsOptionSet("j") && !TryParseJobs(clp.GetOptionValue("j"), p.Jobs)) {
    DisplayErrorAndExit("Invalid value for \"--jobs\" option: " + clp.GetOptionValue("j") +
                            "\r\nExpected: a whole number from 1 to " + IntToText(kMaxJobs) + ".",
                        2);
    return;
  }
  if (clp.IsOptionSet("sl")) p.ListSeparator = clp.GetOptionValue("sl");
  if (clp.IsOptionSet("sdt")) p.DateTimeSeparator = clp.GetOptionValue("sdt");
  if (!readBool("cs", p.CaseSensitive)) return;
  if (!readBool("err", p.ShowErrors)) return;

  // --- Sorting ---
  if (clp.IsOptionSet("sb")) {
    std::string value = clp.GetOptionValue("sb");
    if (value.empty()) value = "name";
    if (!TryParseSortBy(value, p.SortBy)) {
      DisplayErrorAndExit("Invalid value for \"-sb\" option: " + value +
                              "\r\nAvailable values: \"name\", \"size\", \"dc\", \"dw\", \"da\".",
                          2);
      return;
    }
  }
  if (clp.IsOptionSet("sd")) {
    const std::string value = clp.GetOptionValue("sd");
    if (!TryParseSortDirection(value, p.SortDirection)) {
      DisplayErrorAndExit("Invalid value for \"-sd\" option: " + value +
                              "\r\nExpected: \"a\" or \"ascending\" or \"d\" or \"descending\".",
                          2);
      return;
    }
    if (p.SortBy == sbNone)
      DisplayHint(
          "Hint: Option \"-sd\" will not be used. Not specified column to sort in the \"-sb\" "
          "option.");
  }

  if (clp.IsOptionSet("n")) p.ShowFileNumbers = true;
  p.SearchCurrentDir = clp.IsOptionSet("c");
  p.CalcCrc32 = clp.IsLongOptionSet("crc");
  p.CalcMd5 = clp.IsLongOptionSet("md5");
  p.CalcSha1 = clp.IsLongOptionSet("sha1");
  p.CalcSha2 = clp.IsLongOptionSet("sha2");
  p.ListDirs = clp.IsOptionSet("ld");
  if (clp.IsOptionSet("vi")) p.ShowVersionInfo = true;
  p.CommandsOnly = clp.IsOptionSet("x");
  p.ShowConflicts = clp.IsLongOptionSet("conflicts");
  p.CheckPath = clp.IsLongOptionSet("path-check");
  if (clp.IsOptionSet("u")) p.ShowSummary = true;

  // --- Highlighting ---
  if (clp.IsOptionSet("hus")) p.HighlightStr = clp.GetOptionValue("hus");
  if (clp.IsOptionSet("hus2")) p.HighlightStr2 = clp.GetOptionValue("hus2");
  if (clp.IsOptionSet("husc")) {
    if (clp.GetOptionValue("husc").empty())
      p.HighlightStrCaseSensitive = true;
    else if (!readBool("husc", p.HighlightStrCaseSensitive))
      return;
  }
  if (clp.IsOptionSet("hn"))
    p.HighlightExe = p.HighlightDll = p.HighlightBat = p.HighlightCmd = p.HighlightBpl = false;
  if (!readBool("he", p.HighlightExe) || !readBool("hd", p.HighlightDll) ||
      !readBool("hb", p.HighlightBat) || !readBool("hc", p.HighlightCmd) ||
      !readBool("hp", p.HighlightBpl))
    return;

  // --- Where to search, how deep, how loud ---
  if (clp.IsLongOptionSet("var")) {
    const std::string value = clp.GetOptionValue("var");
    const std::string name = Trim(value);
    if (name.empty() || name.find('=') != std::string::npos) {
      DisplayErrorAndExit("Invalid value for \"--var\" option: " + value +
                              "\r\nExpected: the name of an environment variable",
                          2);
      return;
    }
    p.DirsVarName = name;
  }
  for (const std::string& value : clp.GetOptionValues("dir")) {
    if (Trim(value).empty()) {
      DisplayErrorAndExit("Invalid value for \"--dir\" option: " + value +
                              "\r\nExpected: the name of a directory",
                          2);
      return;
    }
    p.GivenDirs.push_back(Trim(value));
  }
  if (clp.IsLongOptionSet("depth")) {
    const std::string value = clp.GetOptionValue("depth");
    if (!TryParseDepth(value, p.RecurseDepth)) {
      DisplayErrorAndExit("Invalid value for \"--depth\" option: " + value +
                              "\r\nExpected: a whole number from 0 to 65535",
                          2);
      return;
    }
  }

  // --- File names and masks ---
  // One pair of enclosing double quotes goes, as for option values: on Windows
  // the command line keeps the quotes a user types around a mask with blanks.
  for (std::int32_t i = 0; i < clp.UnknownParamCount(); ++i)
    p.Masks->Add(TVXCmdLineParser::WithoutEnclosingQuotes(clp.GetUnknownParam(i).Param));
  for (std::int32_t i = 0; i < clp.SkippedParamCount(); ++i)
    p.Masks->Add(TVXCmdLineParser::WithoutEnclosingQuotes(clp.GetSkippedParam(i)));
  // Names are matched one directory entry at a time: a separator can never
  // match, so "bin/ls" would only ever give "No files found.".
  for (std::int32_t i = 0; i < p.Masks->Count(); ++i) {
    const std::string& mask = p.Masks->GetItems(i);
    if (mask.find_first_of(DirectorySeparators()) == std::string::npos) continue;
    DisplayErrorAndExit("A file name/mask cannot hold a directory separator: " + mask +
                            "\r\nGive the name alone; the directories come from PATH.",
                        2);
    return;
  }
  if (p.Masks->Count() == 0 && !p.ListDirs && !p.CheckPath)
    DisplayErrorAndExit("You must provide at least one file name/mask.", 2);
}
