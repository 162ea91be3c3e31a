// ReadParams: the output options first, then the requests that end a run,
// the parser's errors, every value, and last the file names and masks.
#include "cli/read_params.h"

#include <span>
#include <string_view>
#include <utility>

#include "cli/option_table.h"
#include "platform/filesystem.h"

namespace cli {

namespace {

// What separates directories in a path: "/" on both targets, "\\" too on
// Windows.
std::string DirectorySeparators() {
  std::string separators = "/";
  if (platform::PathDelimiter() != '/') separators += platform::PathDelimiter();
  return separators;
}

// --json, -0 and --sums ask for data alone on standard output, even when
// they clash; so does --check, whose verdicts are its data (with -q the
// failures still are); quiet leaves standard output empty, every message
// going to standard error.
TStdOutContent StdOutContentOf(const TAppParams& p) {
  if (!p.CheckFiles.empty()) return TStdOutContent::DataOnly;
  if (p.Quiet) return TStdOutContent::Nothing;
  return p.ListingFormat == lfText ? TStdOutContent::Everything : TStdOutContent::DataOnly;
}

void EndWith(ReadOutcome& outcome, Ending ending, std::string value) {
  outcome.Kind = ReadKind::kEnding;
  outcome.Ends = ending;
  outcome.Value = std::move(value);
}

void FailWith(ReadOutcome& outcome, std::string message) {
  outcome.Kind = ReadKind::kUsageError;
  outcome.Message = std::move(message);
  outcome.ExitCode = kUsageErrorExitCode;
}

// Applies the given options among names, in order, to outcome.Params and
// keeps their hints; the first error or request ends the reading there and
// becomes the outcome. True when it did; emptyLineOption counts as given
// when the command line is empty.
bool ApplyInOrder(const TVXCmdLineParser& clp, std::span<const std::string_view> names,
                  ReadOutcome& outcome, bool emptyLine = false,
                  std::string_view emptyLineOption = {}) {
  for (std::string_view name : names) {
    const GivenOption given{clp, name};
    if (!given.Present() && !(emptyLine && name == emptyLineOption)) continue;
    Applied applied = FindOptionRow(name)->Apply(given, outcome.Params);
    if (!applied.Hint.empty()) outcome.Hints.push_back(std::move(applied.Hint));
    if (!applied.Error.empty()) {
      FailWith(outcome, std::move(applied.Error));
      return true;
    }
    if (applied.Ends) {
      EndWith(outcome, *applied.Ends, given.Value());
      return true;
    }
  }
  return false;
}

// Every given output option, whatever it comes to: the routing needs them
// all. Gives the first error, "" for none.
std::string ReadOutputOptions(const TVXCmdLineParser& clp, std::span<const std::string_view> names,
                              TAppParams& params) {
  std::string firstError;
  for (std::string_view name : names) {
    const GivenOption given{clp, name};
    if (!given.Present()) continue;
    Applied applied = FindOptionRow(name)->Apply(given, params);
    if (firstError.empty()) firstError = std::move(applied.Error);
  }
  return firstError;
}

// --explain follows the command search for exact names: a wildcard would
// explain nothing the system does.
void CheckExplainNames(const TVXStrList& names, ReadOutcome& outcome) {
  if (names.Count() == 0) {
    FailWith(outcome, "--explain needs at least one command name.");
    return;
  }
  for (std::int32_t i = 0; i < names.Count(); ++i) {
    if (names.GetItems(i).find_first_of("*?") == std::string::npos) continue;
    FailWith(outcome, "--explain takes command names, not masks: " + names.GetItems(i));
    return;
  }
}

// The file names and masks: every argument that is no option, then every one
// after "--", each without one pair of enclosing double quotes (on Windows
// the command line keeps the quotes a user types around a mask with blanks).
void ReadMasks(const TVXCmdLineParser& clp, ReadOutcome& outcome) {
  TVXStrList& masks = *outcome.Params.Masks;
  for (std::int32_t i = 0; i < clp.UnknownParamCount(); ++i)
    masks.Add(TVXCmdLineParser::WithoutEnclosingQuotes(clp.GetUnknownParam(i).Param));
  for (std::int32_t i = 0; i < clp.SkippedParamCount(); ++i)
    masks.Add(TVXCmdLineParser::WithoutEnclosingQuotes(clp.GetSkippedParam(i)));
  // Names are matched one directory entry at a time: a separator can never
  // match, so "bin/ls" would only ever give "No files found.".
  for (std::int32_t i = 0; i < masks.Count(); ++i) {
    const std::string& mask = masks.GetItems(i);
    if (mask.find_first_of(DirectorySeparators()) == std::string::npos) continue;
    FailWith(outcome, "A file name/mask cannot hold a directory separator: " + mask +
                          "\r\nGive the name alone; the directories come from PATH.");
    return;
  }
  if (outcome.Params.Explain) {
    CheckExplainNames(masks, outcome);
    return;
  }
  if (masks.Count() == 0 && !outcome.Params.ListDirs && !outcome.Params.CheckPath &&
      outcome.Params.CheckFiles.empty())
    FailWith(outcome, "You must provide at least one file name/mask.");
}

// How the help names an option: "-x", "--conflicts".
std::string ShownName(std::string_view keyName) {
  const OptionRow& row = *FindOptionRow(keyName);
  return row.Short[0] != '\0' ? std::string("-") + row.Short : std::string("--") + row.Long;
}

// What --check cannot be given with: the checksum files say which files to
// verify and with which digests (a baseline, what to search), and the
// verdicts are its listing.
constexpr std::string_view kNotWithCheck[] = {"sums", "0",   "ld",   "path-check", "x",
                                              "conflicts", "var", "dir", "depth",  "c",
                                              "crc",  "md5", "sha1", "sha2"};

// The options that make sense only together, or not at all together; ""
// when the command line holds no such clash.
std::string CombinationError(const TVXCmdLineParser& clp, const TAppParams& p) {
  if (!p.CheckFiles.empty()) {
    if (p.Masks->Count() > 0)
      return "The option \"--check\" takes no file name/mask: " + p.Masks->GetItems(0) +
             "\r\nThe checksum files name the files to verify.";
    for (std::string_view name : kNotWithCheck)
      if (GivenOption{clp, name}.Present())
        return "The options \"--check\" and \"" + ShownName(name) +
               "\" cannot be used together.\r\nThe checksum files say which files to verify, "
               "with which digests (a baseline, what to search).";
  }
  if (p.ListingFormat != lfGnuSums && p.ListingFormat != lfBsdSums) return {};
  for (std::string_view name : {"ld", "path-check"})
    if (GivenOption{clp, name}.Present())
      return "The options \"--sums\" and \"" + ShownName(name) + "\" cannot be used together.";
  const int hashes = (p.CalcMd5 ? 1 : 0) + (p.CalcSha1 ? 1 : 0) + (p.CalcSha2 ? 1 : 0);
  if (p.ListingFormat == lfGnuSums && (hashes != 1 || p.CalcCrc32))
    return "The option \"--sums=gnu\" needs exactly one of \"--md5\", \"--sha1\" and "
           "\"--sha2\".\r\nA GNU line does not name its digest; \"--sums=bsd\" writes several, "
           "CRC32 too.";
  if (hashes == 0 && !p.CalcCrc32)
    return "The option \"--sums\" needs a digest: \"--crc\", \"--md5\", \"--sha1\" or "
           "\"--sha2\".";
  return {};
}

}  // namespace

ReadOutcome ReadParams(const TVXCmdLineParser& clp, std::int32_t argCount, TAppParams params) {
  const ReadingOrder& order = OptionReadingOrder();
  ReadOutcome outcome;
  outcome.Params = std::move(params);
  const std::string outputError = ReadOutputOptions(clp, order.Output, outcome.Params);
  outcome.StdOutContent = StdOutContentOf(outcome.Params);

  if (ApplyInOrder(clp, order.FirstEndings, outcome, argCount == 0, order.EmptyCommandLine))
    return outcome;
  if (clp.ErrorCount() > 0) {
    FailWith(outcome, clp.ErrorsText());
    return outcome;
  }
  if (!outputError.empty()) {
    FailWith(outcome, outputError);
    return outcome;
  }
  if (ApplyInOrder(clp, order.LastEndings, outcome) || ApplyInOrder(clp, order.Values, outcome))
    return outcome;
  ReadMasks(clp, outcome);
  if (outcome.Kind != ReadKind::kRun) return outcome;
  if (std::string clash = CombinationError(clp, outcome.Params); !clash.empty())
    FailWith(outcome, std::move(clash));
  return outcome;
}

}  // namespace cli
