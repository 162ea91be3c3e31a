/*
 * Cuts a script's first line into the interpreter and its one argument and, when the interpreter
 * is env, works out the command env would look up. ParseInterpreterLine makes the first cut,
 * ReadEnvArgument decides whether the argument is split into words, and ReadEnvWords steps over
 * options and settings to the command. The result holds its own copies, so the bytes passed in
 * need not outlive it.
 */
#include "pathenv/interpreter_line.h"

namespace pathenv {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

std::vector<std::string> SplitAtBlanks(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    // Blanks at the end of the text leave i equal to start, and no empty word is added.
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

std::string_view BaseName(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// env's words: options and settings first, then the command and its words.
void ReadEnvWords(std::vector<std::string> words, InterpreterLine& line) {
  std::size_t i = 0;
  while (i < words.size()) {
    const std::string& word = words[i];
    if (word == "-u" || word == "--unset" || word == "-C" || word == "--chdir") {
      // This can step past the end when the value is absent; the check after the loop then leaves
      // Command empty.
      i += 2;  // these take the next word as their value
    } else if (word == "--") {
      ++i;
      break;
    } else if ((word.size() > 1 && word[0] == '-') || word.find('=') != std::string::npos) {
      ++i;
    } else {
      break;
    }
  }
  if (i >= words.size()) return;
  line.Command = words[i];
  line.CommandArgs.assign(words.begin() + static_cast<std::ptrdiff_t>(i) + 1, words.end());
}

void ReadEnvArgument(std::string_view argument, InterpreterLine& line) {
  line.ViaEnv = true;
  std::string_view rest = argument;
  if (rest.starts_with("-S") || rest.starts_with("--split-string")) {
    line.EnvSplits = true;
    // 2 and 14 are the lengths of the two spellings; "-Sperl -w" leaves "perl -w".
    rest.remove_prefix(rest.starts_with("-S") ? 2 : 14);
    if (rest.starts_with("=")) rest.remove_prefix(1);
    ReadEnvWords(SplitAtBlanks(rest), line);
    return;
  }
  // One argument, not split: env takes it for the command when it is no
  // option or setting, blanks and all.
  if (rest.starts_with("-") || rest.find('=') != std::string_view::npos) return;
  line.Command = std::string(rest);
}

}  // namespace

std::optional<InterpreterLine> ParseInterpreterLine(std::string_view firstBytes) {
  if (!firstBytes.starts_with("#!")) return std::nullopt;
  std::string_view text = firstBytes.substr(2);
  // Without a newline find gives npos, and substr keeps all the text.
  text = text.substr(0, text.find('\n'));
  InterpreterLine line;
  line.Line = std::string(Trimmed(text));
  std::string_view rest = Trimmed(text);
  std::size_t end = 0;
  while (end < rest.size() && !IsBlank(rest[end])) ++end;
  if (end == 0) return std::nullopt;
  line.Interpreter = std::string(rest.substr(0, end));
  const std::string_view argument = Trimmed(rest.substr(end));
  if (!argument.empty()) line.Argument = std::string(argument);
  // Only the last part of the path counts, so env is known in whatever directory it stands.
  // Without an argument ViaEnv stays false.
  if (BaseName(line.Interpreter) == "env" && line.Argument) ReadEnvArgument(*line.Argument, line);
  return line;
}

}  // namespace pathenv
