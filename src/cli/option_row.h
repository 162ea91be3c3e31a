#pragma once
// One row of the option table: an option's names, its value, its texts in the
// help, and what it does to the parameters when the command line gives it.
// The generic ways of applying an option (a switch, a yes/no value, a text,
// a request that ends the run) are here; the options with rules of their own
// have theirs in cli/option_appliers.h.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "cli/app_params.h"
#include "cmdline/cmdline_parser.h"

namespace cli {

// What a help text may be made of besides fixed words: the defaults it shows
// and the program's file name in its examples.
struct DocContext {
  const TAppParams& Defaults;
  std::string Exe;  // as the user runs it, free of colour tags
};

// A help text: fixed, or made from a DocContext when the options are
// registered.
class DocText {
 public:
  using Maker = std::string (*)(const DocContext& context);
  constexpr DocText() = default;
  constexpr DocText(const char* fixed) : fixed_(fixed) {}
  // A function, or a lambda without captures, written in the row itself.
  template <typename F>
    requires std::is_convertible_v<F, Maker>
  constexpr DocText(F make) : make_(make) {}

  constexpr bool Empty() const { return make_ == nullptr && fixed_[0] == '\0'; }
  std::string Of(const DocContext& context) const { return make_ ? make_(context) : fixed_; }

 private:
  const char* fixed_ = "";
  Maker make_ = nullptr;
};

// The requests that end a run before it does its work.
enum class Ending : std::int32_t {
  kVersionShort,  // -vs: the version number alone
  kHelp,          // -h, -?, or an empty command line
  kBanner,        // -V
  kHomePage,      // --home
  kHelpPage,      // -hh
  kGenerate,      // --generate: a document made from the option table
};

// One option that the command line gave, as its row reads it.
struct GivenOption {
  const TVXCmdLineParser& Parser;
  std::string_view Name;  // the key name the option is looked up by

  bool Present() const { return Parser.IsOptionSet(std::string(Name)); }
  // The last value given, without one pair of enclosing double quotes.
  std::string Value() const { return Parser.GetOptionValue(std::string(Name)); }
  // Every value given, in command-line order, each without its quotes.
  std::vector<std::string> Values() const { return Parser.GetOptionValues(std::string(Name)); }
};

// What applying one given option came to. At most one of the three is set.
struct Applied {
  std::string Error = {};           // a bad value: the message that ends the reading
  std::string Hint = {};            // shown before anything else; the reading goes on
  std::optional<Ending> Ends = {};  // the option asks to end the run so
};

using ApplyFn = Applied (*)(const GivenOption& given, TAppParams& params);

struct OptionRow {
  const char* Short = "";         // after "-" (or "/" on Windows); "" when there is none
  const char* Long = "";          // after "--"; "" when there is none
  TClpValueKind Kind = vkNone;    // whether it takes a value
  const char* Hint = "";          // the value's placeholder in the help
  TClpValueType ValueType = vtText;  // what the value names: the completions offer such names
  const char* Category = "";      // its section of the help ("" for none)
  DocText Help = {};              // its line in the help
  DocText Extra = {};             // lines under it in the help; empty for none
  ApplyFn Apply = nullptr;        // what it does when given
  bool Hidden = false;            // parsed, but left out of the help and documents
};

// The name a row is looked up by, registered under and ordered by: its short
// name, or its long name when it has none.
constexpr std::string_view KeyName(const OptionRow& row) {
  return row.Short[0] != '\0' ? row.Short : row.Long;
}

// --- The generic ways of applying an option --------------------------------

// A 1|0 value into field; on failure the message names the option by its key.
Applied ReadYesNo(const GivenOption& given, bool& field);

// Switches the field on.
template <bool TAppParams::*kField>
Applied Switch(const GivenOption&, TAppParams& params) {
  params.*kField = true;
  return {};
}

// A 1|0 value into the field.
template <bool TAppParams::*kField>
Applied YesNo(const GivenOption& given, TAppParams& params) {
  return ReadYesNo(given, params.*kField);
}

// The value as given into the field (it may be empty).
template <std::string TAppParams::*kField>
Applied Text(const GivenOption& given, TAppParams& params) {
  params.*kField = given.Value();
  return {};
}

// Ends the run with that request.
template <Ending kEnding>
Applied Ends(const GivenOption&, TAppParams&) {
  return {.Ends = kEnding};
}

}  // namespace cli
