/*
 * Turns a parser's registered options into completion scripts for bash, zsh and fish. Each public
 * function reads the options through DocumentedOptions, writes them as lines in its shell's
 * syntax, and has Filled put those lines into a fixed template that holds the completion logic.
 * The matching happens later, in the shell. Where text needs two kinds of escaping, the inner
 * syntax comes first and the shell's quotes last. No state is kept between calls.
 */
#include "cmdline/cmdline_completion.h"

#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "cmdline/cmdline_doc_options.h"
#include "support/strings.h"

namespace {

// The command's name as part of a shell function name.
std::string FunctionStem(const std::string& command) {
  // Each byte that is not an ASCII letter or digit becomes one "_", so "my-tool" gives "my_tool".
  // A leading digit is harmless because the callers put "_" or "__" in front.
  std::string stem;
  for (const char c : command) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    stem += plain ? c : '_';
  }
  return stem;
}

// Text inside single quotes for a POSIX-style shell (bash, zsh).
std::string ShellQuoted(std::string_view text) {
  // Single quotes have no escape inside them, so a quote closes the string, adds \' and opens it
  // again: It's becomes 'It'\''s'.
  return "'" + ReplaceAll(text, "'", "'\\''") + "'";
}

// Text inside single quotes for fish, where \ and ' are escaped.
std::string FishQuoted(std::string_view text) {
  // Backslashes are doubled first. In the other order the backslash put before a quote would be
  // doubled too, and the quote would end the string.
  return "'" + ReplaceAll(ReplaceAll(text, "\\", "\\\\"), "'", "\\'") + "'";
}

// The separator goes in only once out has text, so empty words at the front leave none behind.
std::string Joined(const std::vector<std::string>& words, std::string_view sep) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : std::string(sep)) + w;
  return out;
}

// The names an option is typed with: "-sb", "--sort-by".
std::vector<std::string> TypedNames(const TClpDocOption& option) {
  std::vector<std::string> names;
  if (!option.ShortName.empty()) names.push_back("-" + option.ShortName);
  if (!option.LongName.empty()) names.push_back("--" + option.LongName);
  return names;
}

// A case pattern matching any of the option's names.
std::string CasePattern(const TClpDocOption& option) {
  // Each name is quoted on its own so that "|" still separates patterns, as in '-x'|'--ex'. The
  // quotes also keep a name such as "-?" from acting as a wildcard.
  std::vector<std::string> quoted;
  for (const std::string& name : TypedNames(option)) quoted.push_back(ShellQuoted(name));
  return Joined(quoted, "|");
}

// --- bash ---------------------------------------------------------------

std::string BashOptionWords(const std::vector<TClpDocOption>& options) {
  std::vector<std::string> words;
  for (const TClpDocOption& option : options) {
    if (!option.ShortName.empty()) words.push_back("-" + option.ShortName);
    // A long name with a required value is offered with "=" on the end. When it is the single
    // match, the template drops the space bash would add, so the value can follow at once.
    if (!option.LongName.empty())
      words.push_back("--" + option.LongName + (option.ValueKind == vkRequired ? "=" : ""));
  }
  return Joined(words, " ");
}

// @COMMAND@, @STEM@ and the @...@ lists are filled in by BashCompletionScript.
const char* const kBashTemplate = R"(# bash completion for @COMMAND@                              -*- shell-script -*-
# Written by "@COMMAND@ --generate=complete-bash" from the program's option table.

# Adds to COMPREPLY the names of the files in the directories of PATH that
# begin with $1 (empty pieces of PATH name no directory).
@STEM@_path_names()
{
    local dir name restore
    local -a dirs
    local -A seen=()
    restore=$(shopt -p nullglob failglob)
    shopt -s nullglob
    shopt -u failglob
    IFS=: read -r -a dirs <<< "$PATH"
    for dir in "${dirs[@]}"; do
        [[ -n $dir && -d $dir ]] || continue
        for name in "$dir"/"$1"*; do
            name=${name##*/}
            [[ -n ${seen[$name]+set} ]] && continue
            seen[$name]=1
            printf -v name '%q' "$name"
            COMPREPLY+=("$name")
        done
    done
    eval "$restore"
}

@STEM@()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev= option= prefix= values= i
    (( COMP_CWORD > 0 )) && prev=${COMP_WORDS[COMP_CWORD-1]}
    COMPREPLY=()
    # After "--" every word is a file name.
    for (( i = 1; i < COMP_CWORD; i++ )); do
        if [[ ${COMP_WORDS[i]} == -- ]]; then
            @STEM@_path_names "$cur"
            return 0
        fi
    done
    # A value: after "=" (a word of its own where COMP_WORDBREAKS holds "=",
    # else part of the word) or as the word after the option.
    if [[ $cur == = ]] && (( COMP_CWORD > 1 )); then
        option=$prev cur=
    elif [[ $prev == = ]] && (( COMP_CWORD > 2 )); then
        option=${COMP_WORDS[COMP_CWORD-2]}
    elif [[ $cur == -*=* ]]; then
        option=${cur%%=*} prefix=${cur%%=*}= cur=${cur#*=}
    elif [[ $cur != -* ]]; then
        case $prev in
@TAKES_VALUE@        esac
    fi
    if [[ -n $option ]]; then
        case $option in
@VALUE_SETS@        esac
        COMPREPLY=($(compgen -P "$prefix" -W "$values" -- "$cur"))
        return 0
    fi
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W @OPTION_WORDS@ -- "$cur"))
        [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace
        return 0
    fi
    @STEM@_path_names "$cur"
}
complete -F @STEM@ @COMMAND@
)";

// The template with @COMMAND@ and @STEM@ filled in, then each other
// placeholder given.
std::string Filled(const char* tmpl, const std::string& command, const std::string& stem,
                   std::initializer_list<std::pair<const char*, std::string>> fields) {
  // The command and stem go in before the fields, so option text that happens to contain @COMMAND@
  // is left as it is.
  std::string out = ReplaceAll(ReplaceAll(tmpl, "@COMMAND@", command), "@STEM@", stem);
  for (const auto& [name, value] : fields) out = ReplaceAll(out, name, value);
  return out;
}

}  // namespace

// Builds two sets of case arms: takesValue recognises the previous word as an option awaiting a
// value, and valueSets says what to offer for it. A text option without fixed values is only in
// the first, so values stays empty and bash offers nothing there instead of names from PATH.
std::string BashCompletionScript(const TVXCmdLineParser& parser, const std::string& command) {
  const std::vector<TClpDocOption> options = DocumentedOptions(parser);
  std::string takesValue, valueSets;
  for (const TClpDocOption& option : options) {
    if (option.ValueKind == vkNone) continue;
    takesValue += "            " + CasePattern(option) + ") option=$prev ;;\n";
    // These arms fill COMPREPLY and return before the word list is used. For the single word
    // --dir=/u the template sets prefix to --dir= and cur to /u, and -P puts the prefix back on
    // each match.
    if (option.ValueType != vtText)
      valueSets += "        " + CasePattern(option) + ") COMPREPLY=($(compgen -P \"$prefix\" " +
                   (option.ValueType == vtDirectory ? "-d" : "-v") +
                   " -- \"$cur\")); return 0 ;;\n";
    else if (!option.Values.empty())
      valueSets += "        " + CasePattern(option) + ") values=" +
                   ShellQuoted(Joined(option.Values, " ")) + " ;;\n";
  }
  return Filled(kBashTemplate, command, "_" + FunctionStem(command),
                {{"@TAKES_VALUE@", takesValue},
                 {"@VALUE_SETS@", valueSets},
                 {"@OPTION_WORDS@", ShellQuoted(BashOptionWords(options))}});
}

namespace {

// --- zsh ----------------------------------------------------------------

// An option description inside _arguments' brackets.
std::string ZshExplanation(const std::string& help) {
  // A bare "]" would end the explanation and ":" separates fields, so both need a backslash.
  // Single quotes are left to ShellQuoted in ZshSpecs.
  std::string out;
  for (const char c : FirstSentence(help)) {
    if (c == '\\' || c == '[' || c == ']' || c == ':') out += '\\';
    out += c;
  }
  return out;
}

// Serves values and hints alike. Values stand in a list such as (on off), where a bare space would
// split one value into two.
std::string ZshWord(const std::string& word) {
  std::string out;
  for (const char c : word) {
    if (c == '\\' || c == ' ' || c == '(' || c == ')' || c == ':') out += '\\';
    out += c;
  }
  return out;
}

// One _arguments specification per typed name of the option.
std::vector<std::string> ZshSpecs(const TClpDocOption& option) {
  std::string argument;
  if (option.ValueKind != vkNone) {
    std::vector<std::string> words;
    for (const std::string& value : option.Values) words.push_back(ZshWord(value));
    // The value type is tested before the fixed words, so a directory option uses _files even if
    // its hint names values. A single space makes zsh show the hint without offering matches.
    const std::string action = option.ValueType == vtDirectory  ? "_files -/"
                               : option.ValueType == vtVariable ? "_parameters"
                               : words.empty()                  ? " "
                                                                : "(" + Joined(words, " ") + ")";
    argument = (option.ValueKind == vkOptional ? "::" : ":") + ZshWord(option.ValueHint) + ":" + action;
  }
  std::vector<std::string> specs;
  for (const std::string& name : TypedNames(option)) {
    // A value follows "=" or comes as the next word (where an optional
    // value's word may also be a file name). Options that take a value may
    // be given again.
    const std::string form = option.ValueKind == vkNone ? name : "*" + name + "=";
    // Quoting comes last and covers the whole specification, so the backslashes meant for
    // _arguments reach it unchanged.
    specs.push_back(ShellQuoted(form + "[" + ZshExplanation(option.HelpText) + "]" + argument));
  }
  return specs;
}

// zsh runs the file as the function's body on first use, so the last line must call the function
// just defined, or the first completion would offer nothing. In DN:t, D includes dot files, N
// accepts a directory without matches and :t keeps the bare file name.
const char* const kZshTemplate = R"(#compdef @COMMAND@
# zsh completion for @COMMAND@.
# Written by "@COMMAND@ --generate=complete-zsh" from the program's option table.

# The names of the files in the directories of PATH.
(( $+functions[@STEM@_path_names] )) ||
@STEM@_path_names() {
  local dir expl
  local -a names
  for dir in ${(s.:.)PATH}; do
    [[ -n $dir && -d $dir ]] && names+=( $dir/*(DN:t) )
  done
  names=( ${(u)names} )
  _wanted files expl 'file name on PATH' compadd -a names
}

@STEM@() {
  _arguments -S \
@SPECS@    '*:file name on PATH:@STEM@_path_names'
}

@STEM@ "$@"
)";

// The substitution after -a is in single quotes, so fish runs it at each completion and not while
// loading the file.
const char* const kFishTemplate = R"(# fish completion for @COMMAND@.
# Written by "@COMMAND@ --generate=complete-fish" from the program's option table.

# The names of the files in the directories of PATH that begin with the
# word being completed.
function @STEM@_path_names
    set -l word (commandline -ct)
    for dir in $PATH
        test -n "$dir"; and test -d "$dir"; or continue
        for name in $dir/$word*
            string replace -r -- '^.*/' '' $name
        end
    end
end

# Arguments that are not options are names found on PATH, not local files.
complete -c @COMMAND@ -f -a '(@STEM@_path_names)'
@OPTIONS@)";

}  // namespace

// Each specification ends in a backslash so that the _arguments command runs on to the file name
// line after @SPECS@, which ends it.
std::string ZshCompletionScript(const TVXCmdLineParser& parser, const std::string& command) {
  std::string specs;
  for (const TClpDocOption& option : DocumentedOptions(parser))
    for (const std::string& spec : ZshSpecs(option)) specs += "    " + spec + " \\\n";
  return Filled(kZshTemplate, command, "_" + FunctionStem(command), {{"@SPECS@", specs}});
}

std::string FishCompletionScript(const TVXCmdLineParser& parser, const std::string& command) {
  std::string lines;
  for (const TClpDocOption& option : DocumentedOptions(parser)) {
    std::string line = "complete -c " + command;
    // Short names are whole words after one "-" (-sb, -hus2), never bundles.
    if (!option.ShortName.empty()) line += " -o " + FishQuoted(option.ShortName);
    if (!option.LongName.empty()) line += " -l " + FishQuoted(option.LongName);
    // -x asks for an argument and turns file names off. Optional values get it too, so the next
    // word is completed as the value.
    if (option.ValueKind != vkNone) line += " -x";
    if (option.ValueType == vtDirectory)
      line += " -a '(__fish_complete_directories (commandline -ct))'";
    else if (option.ValueType == vtVariable)
      line += " -a '(set -n -x)'";
    else if (!option.Values.empty())
      line += " -a " + FishQuoted(Joined(option.Values, " "));
    line += " -d " + FishQuoted(FirstSentence(option.HelpText));
    lines += line + "\n";
  }
  return Filled(kFishTemplate, command, "__" + FunctionStem(command), {{"@OPTIONS@", lines}});
}
