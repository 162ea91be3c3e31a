#include "app/path_list.h"

#include "platform/filesystem.h"
#include "platform/process.h"
#include "support/strings.h"

void SplitStrToList(const std::string& text, TVXStrList& list, const std::string& separator) {
  if (separator.empty()) {
    const std::string rest = Trim(text);
    if (!rest.empty()) list.Add(rest);
    return;
  }
  // Walks the text once; trimming each piece as it is cut off gives the same
  // pieces as trimming the rest after every cut, for any separator that is
  // not itself a blank.
  std::size_t start = 0;
  for (;;) {
    const std::size_t found = text.find(separator, start);
    if (found == std::string::npos) break;
    list.Add(Trim(std::string_view(text).substr(start, found - start)));
    start = found + separator.size();
  }
  const std::string rest = Trim(std::string_view(text).substr(start));
  if (!rest.empty()) list.Add(rest);
}

void SplitPathToList(const std::string& pathValue, TVXStrList& list) {
  SplitStrToList(pathValue, list, std::string(1, platform::PathListSeparator()));
}

std::string WithTrailingDelimiter(const std::string& dir) {
  if (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) return dir;
  return dir + platform::PathDelimiter();
}
