#pragma once
// TVXCmdLineParser: the program's command-line parser. It keeps the options
// the application registers, interprets the process's arguments against them
// when Parse is called, and writes the options section of the help.
//
// Bad user input never throws: every problem becomes a TClpError that the
// caller reads back through ErrorCount and ErrorsText. All strings are UTF-8
// byte strings; names match exactly, byte for byte ("s" and "S" differ).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/command_line.h"

enum TClpValueKind : std::int32_t {
  vkNone = 0,      // the option takes no value
  vkRequired = 1,  // a value must be given
  vkOptional = 2,  // a value may be given
};

enum TClpCommandLineSource : std::int32_t {
  clsRawCommandLine = 0,  // the process's raw command line (see platform/command_line.h)
  clsRuntimeArgs = 1,     // the arguments as the runtime split them
};

// Classification of one argument (ClassifyArg).
enum TClpParamKind : std::int32_t {
  pkValue,                 // plain text: a file mask, an option's value
  pkShortOption,           // -name (or /name where "/" starts options)
  pkShortOptionWithValue,  // -name=value or /name=value
  pkLongOption,            // --name
  pkLongOptionWithValue,   // --name=value
  pkInvalid,               // a bare prefix: - / -= /= --=
  pkEndOfOptions,          // exactly --
  pkQuoted,                // text whose first character is "
};

enum TClpUsageLayout : std::int32_t {
  ulInline = 0,
  ulAligned = 1,
  ulTwoColumns = 2,
};

using TArgv = std::vector<std::string>;

// What an option's value names, for the shell completions: any text, a
// directory, or the name of an environment variable.
enum TClpValueType {
  vtText = 0,
  vtDirectory = 1,
  vtVariable = 2,
};

// One registered option.
struct TClpOption {
  std::string ShortName;  // after "-" or "/"; empty when there is no short form
  std::string LongName;   // after "--"; empty when there is no long form
  std::string Value;      // as given on the command line; the last occurrence wins
  std::vector<std::string> Values;  // every value given, in command-line order
  TClpValueKind ValueKind = vkNone;
  bool Present = false;   // given on the command line (also when that gave an error)
  bool Hidden = false;    // parsed, but left out of the usage text
  std::string HelpText;
  std::string ValueHint = "ARG";  // usage placeholder; "ARG" is shown when empty
  std::string Category;           // usage section
  TClpValueType ValueType = vtText;  // what the value names, for completions
};

// Extra lines shown under one option in the usage text.
struct TClpOptionExtraInfo {
  std::string OptionName;   // the short or long name it belongs to
  std::int32_t Indent = 0;  // spaces before each extra line
  std::string Text;         // lines separated by CR LF
};

struct TClpError {
  std::string Param;          // the option name or argument concerned
  std::string Message;        // one of the messages below
  std::int32_t Position = 0;  // zero-based index among the non-empty arguments
};

// A non-option argument, exactly as split (double quotes included).
struct TClpUnknownParam {
  std::string Param;
  std::int32_t Position = 0;
};

// One argument of the current parse.
struct TClpParam {
  std::string Text;
  TClpParamKind Kind = pkValue;
  bool Consumed = false;
};

// The parse error messages, exactly as the user sees them.
inline constexpr const char* kClpUnregisteredOption = "Unregistered option";
inline constexpr const char* kClpOptionRequiresValue = "Option requires value";
inline constexpr const char* kClpOptionDoesNotAcceptValue = "Option does not accept value";
inline constexpr const char* kClpUnknownParameter = "Unknown parameter";

// Where a parser takes its arguments from. The default is the process's own
// command line; tests hand in a line of text or an argument vector instead,
// so they never depend on how the test program itself was started.
struct TClpCommandLineInput {
  platform::RawCommandLine Raw;  // the clsRawCommandLine source
  TArgv RuntimeArgs;             // the clsRuntimeArgs source, program name first

  static TClpCommandLineInput FromProcess();
  // A whole line, program name first, split by SplitCommandLine (as on Windows).
  static TClpCommandLineInput FromText(std::string text);
  // An argument vector, program name first, already split (as on Linux).
  static TClpCommandLineInput FromArgv(TArgv argv);
};

class TVXCmdLineParser {
 public:
  // Reads the process's command line.
  TVXCmdLineParser();
  // Reads the given command line instead of the process's own.
  explicit TVXCmdLineParser(TClpCommandLineInput input);
  ~TVXCmdLineParser();

  TVXCmdLineParser(const TVXCmdLineParser&) = delete;
  TVXCmdLineParser& operator=(const TVXCmdLineParser&) = delete;

  // --- settings ---------------------------------------------------------
  TClpCommandLineSource CommandLineSource() const { return command_line_source_; }
  // Rebuilds Args from the new source when it differs from the current one.
  void SetCommandLineSource(TClpCommandLineSource source);
  // Non-option arguments become unknown params without an error.
  bool CollectNonOptions() const { return collect_non_options_; }
  void SetCollectNonOptions(bool value) { collect_non_options_ = value; }
  // Registration appends without looking for a same-named option.
  bool AllowDuplicateNames() const { return allow_duplicate_names_; }
  void SetAllowDuplicateNames(bool value) { allow_duplicate_names_ = value; }
  TClpUsageLayout UsageLayout() const { return usage_layout_; }
  void SetUsageLayout(TClpUsageLayout value) { usage_layout_ = value; }
  // Whether "/" begins a short option as "-" does: the platform's convention
  // by default (Windows yes; Linux no, where "/" begins every full path).
  bool SlashStartsOptions() const { return slash_starts_options_; }
  void SetSlashStartsOptions(bool value) { slash_starts_options_ = value; }
  const std::string& EndOfOptionsMarker() const { return end_of_options_marker_; }

  // --- state (read-only views) ------------------------------------------
  const TArgv& Args() const { return args_; }  // arguments without the program name
  const std::vector<TClpParam>& Params() const { return params_; }
  const std::vector<TClpOption>& Options() const { return options_; }
  const std::vector<TClpError>& Errors() const { return errors_; }
  const std::vector<std::string>& SkippedParams() const { return skipped_params_; }
  const std::vector<TClpUnknownParam>& UnknownParams() const { return unknown_params_; }
  const std::vector<TClpOptionExtraInfo>& OptionsExtraInfo() const { return options_extra_info_; }

  // --- registration -------------------------------------------------------
  // Both names are trimmed (codes up to 32); nothing is registered when both
  // are then empty. Without AllowDuplicateNames an option of the same short,
  // or else long, name is overwritten instead of appending a new one.
  void RegisterOption(std::string ShortName, std::string LongName, TClpValueKind ValueKind,
                      bool Hidden, std::string HelpText = {}, std::string ValueHint = {},
                      std::string Category = {});
  // Short name only (not trimmed); a reused option keeps its long name.
  void RegisterShortOption(std::string ShortName, TClpValueKind ValueKind, bool Hidden,
                           std::string HelpText = {}, std::string ValueHint = {},
                           std::string Category = {});
  // Long name only (not trimmed); a reused option keeps its short name.
  void RegisterLongOption(std::string LongName, TClpValueKind ValueKind, bool Hidden,
                          std::string HelpText = {}, std::string ValueHint = {},
                          std::string Category = {});
  // What the value of the option found by that name (short, else long)
  // names; nothing happens when there is none.
  void SetOptionValueType(const std::string& Name, TClpValueType ValueType);
  // Overwrites the record of that OptionName, or appends one.
  void SetOptionExtraInfo(const std::string& OptionName, const std::string& Text,
                          std::int32_t Indent);
  // The first record of exactly that name; false and Info cleared when none.
  bool TryGetOptionExtraInfo(const std::string& OptionName, TClpOptionExtraInfo& Info) const;

  // --- lookup: the lowest matching index, -1 for an empty name or no match ---
  std::int32_t FindShortOption(const std::string& Name) const;
  std::int32_t FindLongOption(const std::string& Name) const;
  // Short names first, then long names.
  std::int32_t FindOption(const std::string& Name) const;

  // --- parsing --------------------------------------------------------------
  // Classifies and interprets Args against the registered options. Run once,
  // after all registrations: results are only added to.
  void Parse();

  // --- read-back ------------------------------------------------------------
  // Present, looked up by short name, or else by long name.
  bool IsOptionSet(const std::string& Name) const;
  bool IsLongOptionSet(const std::string& Name) const;
  // Default only for an unregistered name; a registered option not given
  // gives "". One pair of enclosing double quotes is removed.
  std::string GetOptionValue(const std::string& Name, const std::string& Default = {}) const;
  // Every value the option was given, in command-line order, each without one
  // pair of enclosing double quotes; empty for an unregistered name.
  std::vector<std::string> GetOptionValues(const std::string& Name) const;
  // A yes/no value matched against "|"-separated word lists. True when the
  // value is one of the words (Value set); false otherwise (Value untouched).
  bool TryGetOptionValueAsBool(const std::string& Name, bool& Value,
                               const std::string& TrueValues, const std::string& FalseValues,
                               bool IgnoreCase) const;
  std::int32_t ErrorCount() const;
  // One line per error, "Param - Message  (Position: n)" with a 1-based
  // position, joined by CR LF; "" when there are none.
  std::string ErrorsText() const;
  std::int32_t UnknownParamCount() const;
  // Out-of-range indexes give an empty record.
  TClpUnknownParam GetUnknownParam(std::int32_t Index) const;
  std::int32_t SkippedParamCount() const;
  // Out-of-range indexes give "".
  std::string GetSkippedParam(std::int32_t Index) const;

  // --- usage text -----------------------------------------------------------
  // The options section of the help for one Category ("" for all), visible
  // options only, laid out by UsageLayout, wrapped at MaxLineLength, lines
  // joined by CR LF.
  std::string OptionsUsageText(const std::string& Prefix, const std::string& Category,
                               std::int32_t MaxLineLength, const std::string& Separator,
                               std::int32_t MaxOptionColumnWidth) const;
  // The column (counted from 0) at which OptionsUsageText with the same
  // arguments starts the help texts of Category, for extra lines to line up
  // with; -1 for a layout without such a column (the inline one).
  std::int32_t OptionsHelpColumn(const std::string& Prefix, const std::string& Category,
                                 std::int32_t MaxLineLength, const std::string& Separator,
                                 std::int32_t MaxOptionColumnWidth) const;

  // --- helpers, public for their own tests ------------------------------------
  // S without one pair of enclosing double quotes (S itself when it has none).
  static std::string WithoutEnclosingQuotes(const std::string& S);
  // Splits a raw command line at spaces; double quotes group and are kept.
  static TArgv SplitCommandLine(const std::string& S);
  // The kind of one non-empty argument; SlashOptions: "/" begins a short
  // option as "-" does.
  static TClpParamKind ClassifyArg(const std::string& A, bool SlashOptions);
  // Breaks S into lines of at most Width bytes at break characters;
  // continuation lines get Indent spaces. Lines are joined by CR LF.
  static std::string WrapText(const std::string& S, std::int32_t Width, std::int32_t Indent);
  // The greatest 1-based position 1..N holding a break character, or -1
  // (also when S is empty, N < 1 or N exceeds the length of S).
  static std::int32_t FindBreakPos(const std::string& S, std::int32_t N);

 private:
  void BuildArgs();
  void BuildParams();
  void Interpret();
  void InterpretOption(std::size_t i);
  void AddError(std::string param, const char* message, std::size_t position);
  TClpOption& TargetForRegistration(std::int32_t found);

  TClpCommandLineInput input_;
  bool collect_non_options_ = false;
  TArgv args_;
  std::vector<TClpError> errors_;
  std::vector<TClpParam> params_;
  std::vector<TClpOption> options_;
  std::vector<std::string> skipped_params_;
  std::vector<TClpUnknownParam> unknown_params_;
  std::vector<TClpOptionExtraInfo> options_extra_info_;
  TClpCommandLineSource command_line_source_ = clsRawCommandLine;
  std::string end_of_options_marker_ = "--";
  bool allow_duplicate_names_ = false;
  TClpUsageLayout usage_layout_ = ulAligned;
  bool slash_starts_options_ = platform::SlashStartsOptions();
};
