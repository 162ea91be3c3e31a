#include "pathenv/conflicts.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/filesystem.h"
#include "platform/temp_tree_for_tests.h"

namespace {

// The entries of the conflict list as (path relative to the tree, shadowed).
using Entries = std::vector<std::pair<std::string, bool>>;

Entries Conflicts(const TempTree& tree, const std::vector<std::string>& found,
                  const pathenv::ConflictOptions& options) {
  TVXStrList names;
  for (const std::string& rel : found) names.Add(tree.Path(rel));
  Entries out;
  const std::string root = tree.Root() + platform::PathDelimiter();
  for (const TFileExtInfo& entry : BuildConflictList(names, options)) {
    std::string rel = entry.FileName.substr(root.size());
    for (char& c : rel)
      if (c == platform::PathDelimiter()) c = '/';
    out.emplace_back(rel, entry.Shadowed);
  }
  return out;
}

// Under -x the entries of one command stand together, whatever extension
// (PATHEXT) each has, in the order the command search tries them: by
// directory, then by the extension's place; the first runs. Letter case
// counts as the command search counts it.
TEST(Conflicts, CommandsAreGroupedAsTheCommandSearchFindsThem) {
  TempTree tree;
  for (const char* name : {"a/tool.bat", "b/other.exe", "b/tool.cmd", "b/tool.exe", "c/TOOL.EXE",
                           "d/tool.bat", "d/tool"})
    tree.File(name);
  pathenv::ConflictOptions commands;
  commands.Commands = true;
  commands.CommandExtensions = {".COM", ".EXE", ".BAT", ".CMD"};
  pathenv::ConflictOptions linuxCommands;  // -x without extensions
  linuxCommands.Commands = true;
  const bool blind = platform::CommandNamesIgnoreCase();
  const struct {
    const char* what;
    std::vector<std::string> found;  // in search order
    pathenv::ConflictOptions options;
    Entries expected;
  } cases[] = {
      // "*" finds b's files in name order; .EXE comes before .CMD.
      {"forms of one command",
       {"a/tool.bat", "b/other.exe", "b/tool.cmd", "b/tool.exe"},
       commands,
       {{"a/tool.bat", false}, {"b/tool.exe", true}, {"b/tool.cmd", true}}},
      {"two forms in one directory", {"b/tool.cmd", "b/tool.exe"}, commands,
       {{"b/tool.exe", false}, {"b/tool.cmd", true}}},
      {"names without -x", {"a/tool.bat", "b/tool.cmd", "b/tool.exe"}, {}, {}},
      {"letter case", {"a/tool.bat", "c/TOOL.EXE"}, commands,
       blind ? Entries{{"a/tool.bat", false}, {"c/TOOL.EXE", true}} : Entries{}},
      {"no extensions: whole names", {"a/tool.bat", "b/tool.exe", "d/tool.bat", "d/tool"},
       linuxCommands, {{"a/tool.bat", false}, {"d/tool.bat", true}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Conflicts(tree, c.found, c.options), c.expected) << c.what;
}

}  // namespace
