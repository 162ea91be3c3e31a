#pragma once
// What the listing tests share: results as paths relative to a test tree.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/filesystem.h"
#include "platform/temp_tree_for_tests.h"
#include "support/str_list.h"

namespace search_testing {

inline std::vector<std::string> Items(const TVXStrList& list) { return list.ToArray(); }

// The paths relative to the tree's root, '/' standing for the separator, as
// the tests below spell them.
inline std::vector<std::string> Relative(const TempTree& tree, const std::vector<std::string>& paths) {
  std::vector<std::string> out;
  const std::string root = tree.Root() + platform::PathDelimiter();
  for (std::string p : paths) {
    if (p.compare(0, root.size(), root) == 0) p = p.substr(root.size());
    std::replace(p.begin(), p.end(), platform::PathDelimiter(), '/');
    out.push_back(p);
  }
  return out;
}

inline std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

}  // namespace search_testing
