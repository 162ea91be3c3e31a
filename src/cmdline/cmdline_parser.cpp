// Construction, settings, the option registry and the read-back calls.
#include "cmdline/cmdline_parser.h"

#include <utility>

#include "support/strings.h"
#include "text/ascii.h"

namespace {

// Compares whole items, not substrings: in the list "yes|on" the word "o" is not found.
bool ListContains(const std::string& list, const std::string& word) {
  for (const std::string& item : SplitStr(list, "|")) {
    if (item == word) return true;
  }
  return false;
}

// The fields every registration writes; Present starts over.
void WriteRegistration(TClpOption& option, TClpValueKind kind, bool hidden, std::string help,
                       std::string hint, std::string category) {
  // Names, ValueType and stored values are not written here, so an entry that is registered again
  // keeps them unless the caller sets them.
  option.ValueKind = kind;
  option.Hidden = hidden;
  option.HelpText = std::move(help);
  option.ValueHint = std::move(hint);
  option.Category = std::move(category);
  option.Present = false;
}

}  // namespace

TClpCommandLineInput TClpCommandLineInput::FromProcess() {
  TClpCommandLineInput input;
  input.Raw = platform::GetRawCommandLine();
  input.RuntimeArgs = platform::GetRuntimeArguments();
  return input;
}

TClpCommandLineInput TClpCommandLineInput::FromText(std::string text) {
  TClpCommandLineInput input;
  // Must run before `text` is moved into Raw below. Both sources then describe the same line, so
  // switching between them gives the same arguments.
  input.RuntimeArgs = TVXCmdLineParser::SplitCommandLine(text);
  input.Raw.already_split = false;
  input.Raw.text = std::move(text);
  return input;
}

TClpCommandLineInput TClpCommandLineInput::FromArgv(TArgv argv) {
  TClpCommandLineInput input;
  input.Raw.already_split = true;
  // A copy, because the move on the next line empties `argv`.
  input.Raw.args = argv;
  input.RuntimeArgs = std::move(argv);
  return input;
}

TVXCmdLineParser::TVXCmdLineParser() : TVXCmdLineParser(TClpCommandLineInput::FromProcess()) {}

TVXCmdLineParser::TVXCmdLineParser(TClpCommandLineInput input) : input_(std::move(input)) {
  // The arguments are ready once the object exists, so Args() can be read before Parse().
  BuildArgs();
}

TVXCmdLineParser::~TVXCmdLineParser() = default;

void TVXCmdLineParser::SetCommandLineSource(TClpCommandLineSource source) {
  if (source == command_line_source_) return;
  command_line_source_ = source;
  // Only args_ is rebuilt. The classified parameters are made from it in Parse(), so the source
  // has to be chosen before that call.
  BuildArgs();
}

void TVXCmdLineParser::BuildArgs() {
  args_.clear();
  TArgv pieces;
  if (command_line_source_ == clsRawCommandLine) {
    // Raw input comes either as ready pieces or as one text; only the text needs splitting.
    pieces = input_.Raw.already_split ? input_.Raw.args : SplitCommandLine(input_.Raw.text);
  } else {
    pieces = input_.RuntimeArgs;
  }
  // The first piece is the program name.
  if (pieces.size() > 1) {
    // Moving is fine because `pieces` is a local copy; input_ stays whole for a later change of
    // source. With one piece or none, args_ stays empty.
    args_.assign(std::make_move_iterator(pieces.begin() + 1), std::make_move_iterator(pieces.end()));
  }
}

// --- registration -------------------------------------------------------------

TClpOption& TVXCmdLineParser::TargetForRegistration(std::int32_t found) {
  if (allow_duplicate_names_ || found < 0) {
    options_.emplace_back();
    return options_.back();
  }
  return options_[static_cast<std::size_t>(found)];
}

void TVXCmdLineParser::RegisterOption(std::string ShortName, std::string LongName,
                                      TClpValueKind ValueKind, bool Hidden, std::string HelpText,
                                      std::string ValueHint, std::string Category) {
  ShortName = Trim(ShortName);
  LongName = Trim(LongName);
  // An option without any name could not be found again, so the call has no effect.
  if (ShortName.empty() && LongName.empty()) return;
  std::int32_t found = -1;
  if (!allow_duplicate_names_) {
    // The short name is tried first and the long one only if that fails. A match is overwritten
    // with both new names: registering "n"/"count" over "n"/"numbers" leaves no "numbers".
    if (!ShortName.empty()) found = FindShortOption(ShortName);
    if (found < 0 && !LongName.empty()) found = FindLongOption(LongName);
  }
  TClpOption& option = TargetForRegistration(found);
  option.ShortName = std::move(ShortName);
  option.LongName = std::move(LongName);
  WriteRegistration(option, ValueKind, Hidden, std::move(HelpText), std::move(ValueHint),
                    std::move(Category));
}

void TVXCmdLineParser::RegisterShortOption(std::string ShortName, TClpValueKind ValueKind,
                                           bool Hidden, std::string HelpText,
                                           std::string ValueHint, std::string Category) {
  // FindOption searches long names too, so without duplicates this can hit an entry registered
  // under that long name. Only ShortName is then replaced and LongName stays.
  TClpOption& option = TargetForRegistration(allow_duplicate_names_ ? -1 : FindOption(ShortName));
  option.ShortName = std::move(ShortName);
  WriteRegistration(option, ValueKind, Hidden, std::move(HelpText), std::move(ValueHint),
                    std::move(Category));
}

void TVXCmdLineParser::RegisterLongOption(std::string LongName, TClpValueKind ValueKind,
                                          bool Hidden, std::string HelpText,
                                          std::string ValueHint, std::string Category) {
  // The mirror case of RegisterShortOption: a matching entry keeps its ShortName.
  TClpOption& option = TargetForRegistration(allow_duplicate_names_ ? -1 : FindOption(LongName));
  option.LongName = std::move(LongName);
  WriteRegistration(option, ValueKind, Hidden, std::move(HelpText), std::move(ValueHint),
                    std::move(Category));
}

// The option must be registered first, as an unknown name is ignored. If a name occurs twice, only
// the entry FindOption returns is changed.
void TVXCmdLineParser::SetOptionValueType(const std::string& Name, TClpValueType ValueType) {
  const std::int32_t index = FindOption(Name);
  if (index >= 0) options_[static_cast<std::size_t>(index)].ValueType = ValueType;
}

// The text is stored under the exact name given, without a look at the registry. It can therefore
// be set before the option is registered, but "h" and "help" are separate keys. A second call for
// the same name replaces the first.
void TVXCmdLineParser::SetOptionExtraInfo(const std::string& OptionName, const std::string& Text,
                                          std::int32_t Indent) {
  for (TClpOptionExtraInfo& info : options_extra_info_) {
    if (info.OptionName == OptionName) {
      info.Text = Text;
      info.Indent = Indent;
      return;
    }
  }
  options_extra_info_.push_back(TClpOptionExtraInfo{OptionName, Indent, Text});
}

bool TVXCmdLineParser::TryGetOptionExtraInfo(const std::string& OptionName,
                                             TClpOptionExtraInfo& Info) const {
  for (const TClpOptionExtraInfo& info : options_extra_info_) {
    if (info.OptionName == OptionName) {
      Info = info;
      return true;
    }
  }
  // On a miss the caller's Info is reset, so nothing from an earlier call is left in it.
  Info = TClpOptionExtraInfo{};
  return false;
}

// --- lookup -------------------------------------------------------------------

std::int32_t TVXCmdLineParser::FindShortOption(const std::string& Name) const {
  // Entries with only a long name have an empty ShortName, so without this test an empty name, as
  // in `-=x`, would match one of them.
  if (Name.empty()) return -1;
  for (std::size_t i = 0; i < options_.size(); ++i) {
    // The first match wins, so with duplicates allowed a later entry of the same short name is not
    // reached.
    if (options_[i].ShortName == Name) return static_cast<std::int32_t>(i);
  }
  return -1;
}

std::int32_t TVXCmdLineParser::FindLongOption(const std::string& Name) const {
  if (Name.empty()) return -1;
  for (std::size_t i = 0; i < options_.size(); ++i) {
    if (options_[i].LongName == Name) return static_cast<std::int32_t>(i);
  }
  return -1;
}

std::int32_t TVXCmdLineParser::FindOption(const std::string& Name) const {
  // Short names have priority: if a name is short for one option and long for another, the short
  // one is returned.
  const std::int32_t index = FindShortOption(Name);
  return index >= 0 ? index : FindLongOption(Name);
}

// --- read-back ----------------------------------------------------------------

bool TVXCmdLineParser::IsOptionSet(const std::string& Name) const {
  const std::int32_t short_index = FindShortOption(Name);
  // A name may be the short name of one option and the long name of another. If the first is not
  // present the second is still asked, whereas GetOptionValue reads only the entry FindOption
  // picks.
  if (short_index >= 0 && options_[static_cast<std::size_t>(short_index)].Present) return true;
  return IsLongOptionSet(Name);
}

bool TVXCmdLineParser::IsLongOptionSet(const std::string& Name) const {
  const std::int32_t index = FindLongOption(Name);
  return index >= 0 && options_[static_cast<std::size_t>(index)].Present;
}

std::string TVXCmdLineParser::GetOptionValue(const std::string& Name,
                                             const std::string& Default) const {
  const std::int32_t index = FindOption(Name);
  // The default is for unregistered names only. A registered option that got no value returns its
  // stored Value.
  if (index < 0) return Default;
  return WithoutEnclosingQuotes(options_[static_cast<std::size_t>(index)].Value);
}

std::vector<std::string> TVXCmdLineParser::GetOptionValues(const std::string& Name) const {
  std::vector<std::string> values;
  const std::int32_t index = FindOption(Name);
  if (index < 0) return values;
  // One value per successful occurrence, in command-line order: `-lm=1 -lm=2` gives "1" and "2",
  // where GetOptionValue gives only "2".
  for (const std::string& value : options_[static_cast<std::size_t>(index)].Values)
    values.push_back(WithoutEnclosingQuotes(value));
  return values;
}

std::string TVXCmdLineParser::WithoutEnclosingQuotes(const std::string& S) {
  // The length test keeps a lone `"`, which is both first and last character, as it is. Only one
  // pair is removed.
  if (S.size() >= 2 && S.front() == '"' && S.back() == '"') return S.substr(1, S.size() - 2);
  return S;
}

// Value is written only when the result is true, so a caller can put its default there beforehand.
bool TVXCmdLineParser::TryGetOptionValueAsBool(const std::string& Name, bool& Value,
                                               const std::string& TrueValues,
                                               const std::string& FalseValues,
                                               bool IgnoreCase) const {
  std::string value = GetOptionValue(Name, std::string());
  // Covers an unregistered option, one without a value and one given as `""`, since the quotes are
  // already gone.
  if (value.empty()) return false;
  std::string true_values = TrueValues;
  std::string false_values = FalseValues;
  if (IgnoreCase) {
    // The value and both lists are raised together; changing just one side would make words in
    // lower case miss each other.
    value = AsciiToUpper(value);
    true_values = AsciiToUpper(true_values);
    false_values = AsciiToUpper(false_values);
  }
  // The true list is searched first, so a word that stands in both lists counts as true.
  if (ListContains(true_values, value)) {
    Value = true;
    return true;
  }
  if (ListContains(false_values, value)) {
    Value = false;
    return true;
  }
  return false;
}

std::int32_t TVXCmdLineParser::ErrorCount() const {
  return static_cast<std::int32_t>(errors_.size());
}

std::int32_t TVXCmdLineParser::UnknownParamCount() const {
  return static_cast<std::int32_t>(unknown_params_.size());
}

TClpUnknownParam TVXCmdLineParser::GetUnknownParam(std::int32_t Index) const {
  // An index out of range gives a default-constructed entry. The sign is tested first, because a
  // negative index would become a huge number in the cast.
  if (Index < 0 || static_cast<std::size_t>(Index) >= unknown_params_.size()) return {};
  return unknown_params_[static_cast<std::size_t>(Index)];
}

std::int32_t TVXCmdLineParser::SkippedParamCount() const {
  return static_cast<std::int32_t>(skipped_params_.size());
}

std::string TVXCmdLineParser::GetSkippedParam(std::int32_t Index) const {
  // As with GetUnknownParam, an index out of range is not an error; the result is an empty string.
  if (Index < 0 || static_cast<std::size_t>(Index) >= skipped_params_.size()) return {};
  return skipped_params_[static_cast<std::size_t>(Index)];
}
