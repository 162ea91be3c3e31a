// Splitting the raw command line, classifying arguments and interpreting them
// against the registered options.
#include <string>
#include <utility>

#include "cmdline/cmdline_parser.h"
#include "support/strings.h"

// One pass over the bytes collects `piece`. A space outside quotes ends it, and empty pieces are
// dropped, so runs of spaces yield nothing. The result still holds the program name, which
// BuildArgs removes.
TArgv TVXCmdLineParser::SplitCommandLine(const std::string& S) {
  TArgv pieces;
  std::string piece;
  bool in_quotes = false;
  const std::size_t n = S.size();
  auto end_piece = [&] {
    if (!piece.empty()) pieces.push_back(std::move(piece));
    piece.clear();
  };
  for (std::size_t i = 0; i < n; ++i) {
    const char c = S[i];
    if (c == ' ') {
      if (in_quotes) {
        piece += c;
      } else {
        end_piece();
      }
    } else if (c == '"') {
      // The quotes stay in the argument; only their grouping is interpreted.
      piece += c;
      if (!in_quotes) {
        // A quote opens a group only at the start of the line or after a space or '='. In `ab"c d`
        // it is an ordinary character, giving `ab"c` and `d`.
        if (i == 0 || S[i - 1] == ' ' || S[i - 1] == '=') in_quotes = true;
      } else if (i + 1 < n && S[i + 1] == ' ') {
        // Only a quote followed by a space closes the group, so `"a"b c" d` gives `"a"b c"` and
        // `d`. A group still open at the end of the line is pushed by the last end_piece().
        in_quotes = false;
        end_piece();
        ++i;  // the space after the closing quote
      }
    } else {
      piece += c;
    }
  }
  end_piece();
  return pieces;
}

// The order of the tests matters: the exact forms and bare prefixes go first, since the prefix
// tests further down would accept them as options with an empty name.
TClpParamKind TVXCmdLineParser::ClassifyArg(const std::string& A, bool SlashOptions) {
  auto IsShortPrefix = [SlashOptions](char c) { return c == '-' || (SlashOptions && c == '/'); };
  if (A == "--") return pkEndOfOptions;
  if (A.empty()) return pkValue;
  // A leading quote decides the kind whatever follows, so `"-n"` is text and not an option.
  if (A[0] == '"') return pkQuoted;
  if (A.size() == 1 && IsShortPrefix(A[0])) return pkInvalid;
  if (A.size() == 2 && IsShortPrefix(A[0]) && A[1] == '=') return pkInvalid;
  if (A == "--=") return pkInvalid;
  if (A.compare(0, 2, "--") == 0) {
    return A.find('=', 2) != std::string::npos ? pkLongOptionWithValue : pkLongOption;
  }
  if (IsShortPrefix(A[0])) {
    return A.find('=', 1) != std::string::npos ? pkShortOptionWithValue : pkShortOption;
  }
  return pkValue;
}

void TVXCmdLineParser::BuildParams() {
  params_.clear();
  params_.reserve(args_.size());
  for (const std::string& arg : args_) {
    // Empty arguments get no entry, so they do not count in positions: in {"", "a", "", "-y"} the
    // index of `-y` is 1.
    if (arg.empty()) continue;
    params_.push_back(TClpParam{arg, ClassifyArg(arg, slash_starts_options_), false});
  }
}

void TVXCmdLineParser::AddError(std::string param, const char* message, std::size_t position) {
  errors_.push_back(TClpError{std::move(param), message, static_cast<std::int32_t>(position)});
}

void TVXCmdLineParser::Parse() {
  BuildParams();
  Interpret();
}

void TVXCmdLineParser::InterpretOption(std::size_t i) {
  TClpParam& param = params_[i];
  const bool is_long = param.Kind == pkLongOption || param.Kind == pkLongOptionWithValue;
  const bool with_value = param.Kind == pkLongOptionWithValue || param.Kind == pkShortOptionWithValue;
  std::string name = param.Text.substr(is_long ? 2 : 1);
  std::string value;
  bool has_value = false;
  if (with_value) {
    // The first '=' separates, so `-lm=a=b` gives the name `lm` and the value `a=b`. ClassifyArg
    // has already found one, so `eq` is valid.
    const std::size_t eq = name.find('=');
    value = name.substr(eq + 1);
    name.erase(eq);
    has_value = true;
  }
  // Marked before the lookup, so that an unregistered option is reported once and not again as an
  // unknown parameter by Interpret.
  param.Consumed = true;

  const std::int32_t index = is_long ? FindLongOption(name) : FindShortOption(name);
  if (index < 0) {
    AddError(std::move(name), kClpUnregisteredOption, i);
    return;
  }
  TClpOption& option = options_[static_cast<std::size_t>(index)];
  // Set before the value is checked: an option counts as present even if this occurrence ends in
  // an error.
  option.Present = true;
  if (option.ValueKind == vkRequired || option.ValueKind == vkOptional) {
    if (has_value) {
      option.Value = std::move(value);
      option.Values.push_back(option.Value);
    } else if (i + 1 < params_.size() &&
               (params_[i + 1].Kind == pkValue || params_[i + 1].Kind == pkQuoted)) {
      // Only plain or quoted text is taken from the next argument; another option, `--` or a bare
      // prefix is left for Interpret. Consumed keeps Interpret from handling the value again.
      option.Value = params_[i + 1].Text;
      option.Values.push_back(option.Value);
      params_[i + 1].Consumed = true;
      has_value = true;
    } else if (option.ValueKind == vkRequired) {
      AddError(name, kClpOptionRequiresValue, i);
    }
  }
  if (has_value && option.ValueKind == vkNone) {
    AddError(std::move(name), kClpOptionDoesNotAcceptValue, i);
  }
}

void TVXCmdLineParser::Interpret() {
  const std::size_t count = params_.size();
  bool options_ended = false;
  for (std::size_t i = 0; i < count && !options_ended; ++i) {
    TClpParam& param = params_[i];
    if (param.Consumed) continue;
    switch (param.Kind) {
      case pkEndOfOptions:
        param.Consumed = true;
        // Everything after the marker is kept as text, even a second `--`, and consumed so that
        // the last loop does not report it.
        for (std::size_t j = i + 1; j < count; ++j) {
          skipped_params_.push_back(params_[j].Text);
          params_[j].Consumed = true;
        }
        options_ended = true;
        break;
      case pkShortOption:
      case pkShortOptionWithValue:
      case pkLongOption:
      case pkLongOptionWithValue:
        InterpretOption(i);
        break;
      case pkValue:
      case pkQuoted:
      case pkInvalid:
        if (collect_non_options_) {
          param.Consumed = true;
          unknown_params_.push_back(TClpUnknownParam{param.Text, static_cast<std::int32_t>(i)});
        }
        break;
    }
  }
  // What is left over here was met with collect_non_options_ off. Its errors therefore follow all
  // option errors, whatever the positions.
  for (std::size_t i = 0; i < count; ++i) {
    if (params_[i].Consumed) continue;
    AddError(params_[i].Text, kClpUnknownParameter, i);
    unknown_params_.push_back(TClpUnknownParam{params_[i].Text, static_cast<std::int32_t>(i)});
  }
}

std::string TVXCmdLineParser::ErrorsText() const {
  std::string text;
  for (const TClpError& error : errors_) {
    text += error.Param;
    text += " - ";
    text += error.Message;
    text += "  (Position: ";
    // Positions are stored from 0 and shown from 1.
    text += std::to_string(static_cast<long long>(error.Position) + 1);
    text += ")\r\n";
  }
  return TrimRight(text);
}
