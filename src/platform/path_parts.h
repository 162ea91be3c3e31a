#pragma once
// The names of a path after folding it as text: what both targets' path
// forms and the directory comparison share. Header-only and portable; may be
// called from any thread.
#include <cstddef>
#include <string_view>
#include <vector>

namespace platform {

struct FoldedPathParts {
  std::vector<std::string_view> Names;  // views into the path given
  // ".." that climb above the start of a relative path (one at a root stays
  // at the root and is not counted).
  std::size_t LeadingUps = 0;
};

// Splits path at every character isSeparator accepts, dropping empty names
// and ".", and letting ".." remove the name before it. rooted: the path
// starts at a root, above which ".." leads nowhere.
template <typename IsSeparator>
FoldedPathParts FoldPathParts(std::string_view path, bool rooted, IsSeparator isSeparator) {
  FoldedPathParts out;
  while (!path.empty()) {
    std::size_t end = 0;
    while (end < path.size() && !isSeparator(path[end])) ++end;
    const std::string_view name = path.substr(0, end);
    path.remove_prefix(end < path.size() ? end + 1 : end);
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      if (!out.Names.empty())
        out.Names.pop_back();
      else if (!rooted)
        ++out.LeadingUps;
      continue;
    }
    out.Names.push_back(name);
  }
  return out;
}

}  // namespace platform
