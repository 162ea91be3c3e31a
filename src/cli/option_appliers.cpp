// The options with rules of their own: their values read into the
// parameters, and the messages of bad ones.
#include "cli/option_appliers.h"

#include <string>

#include "cli/option_values.h"
#include "support/strings.h"

namespace cli {

namespace {

// "Invalid value for "--name" option: value", then the second line.
Applied BadValue(const char* shownName, const std::string& value, const std::string& expected) {
  // An empty expected drops the CR LF as well, so the message then ends after the value. A --depth
  // of "x" gives: Invalid value for "--depth" option: x, with the expected range on the second
  // line.
  return {.Error = std::string("Invalid value for \"") + shownName + "\" option: " + value +
                   (expected.empty() ? "" : "\r\n" + expected)};
}

// Shared by -l and -of=long so that both mean the same. It only switches fields on; columns chosen
// by other options stay as they are.
void ShowLong(TAppParams& p) {
  p.ShowFileNumbers = p.ShowFileSize = p.ShowFileLastWriteTime = p.ShowFileAttrs =
      p.ShowSummary = p.ShowLinkTargets = true;
}

}  // namespace

// The parser writes the result straight into field. The failure message shows the value as given
// and names the option by its lookup key after a single dash.
Applied ReadYesNo(const GivenOption& given, bool& field) {
  if (given.Parser.TryGetOptionValueAsBool(std::string(given.Name), field, "1", "0", true))
    return {};
  return {.Error = "Invalid value for option \"-" + std::string(given.Name) +
                   "\": " + given.Value() + "\r\nExpected: 1 or 0"};
}

Applied ApplyLongFormat(const GivenOption&, TAppParams& params) {
  ShowLong(params);
  return {};
}

// The comparison uses the trimmed, upper-case form, so "full" and " Full " both match "FULL",
// while the error message shows the value as typed. The simple format changes no field, so it does
// not switch off columns that other options ask for: -of=s with -a still shows attributes.
Applied ApplyOutFormat(const GivenOption& given, TAppParams& p) {
  const std::string value = given.Value();
  const std::string format = UpperTrim(value);
  if (format == "L" || format == "LONG") {
    ShowLong(p);
  } else if (format == "F" || format == "FULL") {
    // Full turns on both size columns, bytes and readable units, where long turns on just the
    // readable one. ShowLinkTargets is left as it was.
    p.ShowFileNumbers = p.ShowFileSizeBytes = p.ShowFileSize = p.ShowFileLastWriteTime =
        p.ShowFileCreationTime = p.ShowFileAttrs = p.ShowVersionInfo = p.ShowFileLastAccessTime =
            p.ShowSummary = true;
  } else if (format != "S" && format != "SIMPLE") {
    return {.Error = "Invalid value for output format: " + value +
                     "\r\nValid values: s, Simple, l, Long, f, Full"};
  }
  return {};
}

// TryParseLimit fills both the mode and the count, and on failure supplies the second line of the
// message itself.
Applied ApplyLimit(const GivenOption& given, TAppParams& params) {
  const std::string value = given.Value();
  std::string errorText;
  if (TryParseLimit(value, params.LimitMode, params.LimitCount, errorText)) return {};
  return BadValue("--limit", value, errorText);
}

// The message takes its upper bound from kMaxJobs, so it follows a change of that constant.
Applied ApplyJobs(const GivenOption& given, TAppParams& params) {
  const std::string value = given.Value();
  if (TryParseJobs(value, params.Jobs)) return {};
  return BadValue("--jobs", value,
                  "Expected: a whole number from 1 to " + IntToText(kMaxJobs) + ".");
}

// An empty value is replaced before parsing, so a bare -sb takes the same path as -sb=name.
Applied ApplySortBy(const GivenOption& given, TAppParams& params) {
  std::string value = given.Value();
  if (value.empty()) value = "name";
  if (TryParseSortBy(value, params.SortBy)) return {};
  return BadValue("-sb", value, "Available values: \"name\", \"size\", \"dc\", \"dw\", \"da\".");
}

// Reads SortBy, so -sb has to be applied first; otherwise the hint would appear even when a column
// was given. The direction is stored in either case, and a bad value is reported before the hint
// is considered.
Applied ApplySortDirection(const GivenOption& given, TAppParams& params) {
  const std::string value = given.Value();
  if (!TryParseSortDirection(value, params.SortDirection))
    return BadValue("-sd", value, "Expected: \"a\" or \"ascending\" or \"d\" or \"descending\".");
  if (params.SortBy != sbNone) return {};
  return {.Hint = "Hint: Option \"-sd\" will not be used. Not specified column to sort in the "
                  "\"-sb\" option."};
}

// An empty value means yes and is settled here; anything else must pass ReadYesNo.
Applied ApplyHighlightCase(const GivenOption& given, TAppParams& params) {
  if (!given.Value().empty()) return ReadYesNo(given, params.HighlightStrCaseSensitive);
  params.HighlightStrCaseSensitive = true;
  return {};
}

// Clears all five file-type flags, so it must run before the options of the single types. Applied
// in that order, -hn with -he leaves only HighlightExe on; in the reverse order -he would be lost.
Applied ApplyHighlightNone(const GivenOption&, TAppParams& p) {
  p.HighlightExe = p.HighlightDll = p.HighlightBat = p.HighlightCmd = p.HighlightBpl = false;
  return {};
}

Applied ApplyDirsVar(const GivenOption& given, TAppParams& params) {
  const std::string value = given.Value();
  const std::string name = Trim(value);
  // An equals sign separates name from value in an environment entry, so it cannot belong to the
  // name. The check and the stored name use the trimmed text, the message the original.
  if (name.empty() || name.find('=') != std::string::npos)
    return BadValue("--var", value, "Expected: the name of an environment variable");
  params.DirsVarName = name;
  return {};
}

// Values are appended in order, each trimmed. A blank one stops the loop, with the directories
// before it already in GivenDirs, so the caller must end the reading on an error.
Applied ApplyGivenDirs(const GivenOption& given, TAppParams& params) {
  for (const std::string& value : given.Values()) {
    if (Trim(value).empty()) return BadValue("--dir", value, "Expected: the name of a directory");
    params.GivenDirs.push_back(Trim(value));
  }
  return {};
}

// The upper bound in the message, 65535, is the largest value the 16-bit RecurseDepth can hold.
Applied ApplyDepth(const GivenOption& given, TAppParams& params) {
  const std::string value = given.Value();
  if (TryParseDepth(value, params.RecurseDepth)) return {};
  return BadValue("--depth", value, "Expected: a whole number from 0 to 65535");
}

Applied ApplyColor(const GivenOption& given, TAppParams& params) {
  const std::string value = given.Value();
  if (TryParseColorMode(value, params.ColorMode)) return {};
  return BadValue("--color", value, "Expected: \"auto\", \"always\" or \"never\".");
}

// Makes no check of its own: it is applied before -0 and --sums, and those two look for lfJson.
Applied ApplyJson(const GivenOption&, TAppParams& params) {
  params.ListingFormat = lfJson;
  return {};
}

// Read after --json: both still ask for data alone on standard output.
Applied ApplyPrint0(const GivenOption&, TAppParams& params) {
  // ListingFormat doubles as the record of what was applied earlier. On a conflict it stays
  // lfJson.
  if (params.ListingFormat == lfJson)
    return {.Error = "The options \"--json\" and \"-0\" cannot be used together."};
  params.ListingFormat = lfPrint0;
  return {};
}

// Read after --json and -0: each asks for a listing of its own.
Applied ApplySums(const GivenOption& given, TAppParams& params) {
  // At most one earlier format can be recorded here, since ApplyPrint0 refuses to replace lfJson,
  // so the message can name the one that clashes.
  if (params.ListingFormat == lfJson || params.ListingFormat == lfPrint0)
    return {.Error = std::string("The options \"") +
                     (params.ListingFormat == lfJson ? "--json" : "-0") +
                     "\" and \"--sums\" cannot be used together."};
  const std::string value = given.Value();
  const std::string form = UpperTrim(value);
  // Even a bad value asks for data alone on standard output: its message
  // goes to standard error, as those of --json and -0 do.
  params.ListingFormat = form == "BSD" ? lfBsdSums : lfGnuSums;
  // The format is already set at this point: --sums=x leaves lfGnuSums in place and still returns
  // the error.
  if (form != "GNU" && form != "BSD")
    return BadValue("--sums", value, "Expected: \"gnu\" or \"bsd\".");
  return {};
}

// Names are kept exactly as given, without the trimming that --dir does, so blanks remain part of
// a file name. Only an empty one is refused, and "-" is stored like any other name.
Applied ApplyCheck(const GivenOption& given, TAppParams& params) {
  for (const std::string& value : given.Values()) {
    if (value.empty())
      return BadValue("--check", value,
                      "Expected: the name of a checksum file, or - for standard input (--check=-)");
    params.CheckFiles.push_back(value);
  }
  return {};
}

}  // namespace cli
