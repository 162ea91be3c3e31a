/*
 * Drives the command search over real files and links in a temporary tree and checks the steps,
 * skips, finds and link hops that come back. The search tests start from the system's own rules
 * and then overwrite single fields, so that one expectation can hold on Linux and Windows alike.
 * Name expansion is checked on rules filled in by hand, and link following on links that end in a
 * file, in nothing and in a cycle. A test that needs case-blind names or symbolic links skips
 * itself where the system has none.
 */
#include "pathenv/explain.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/filesystem.h"
#include "platform/links.h"
#include "platform/process.h"
#include "platform/temp_tree_for_tests.h"

namespace pathenv {
namespace {

// A command this system runs: an .exe by its extension on Windows, a file
// with an execute bit on Linux.
std::string MakeCommand(const TempTree& tree, const std::string& dir) {
  const bool windows = platform::CommandsHaveExtensions();
  const std::string file = tree.File(dir + (windows ? "/tool.exe" : "/tool"), "#!/bin/sh\n");
  std::filesystem::permissions(tree.Native(dir + (windows ? "/tool.exe" : "/tool")),
                               std::filesystem::perms::owner_all);
  return file;
}

// A searched piece gives an empty string, so the list keeps one entry for each step and positions
// match.
std::vector<std::string> SkipCodes(const Explanation& e) {
  std::vector<std::string> codes;
  for (const SearchStep& step : e.Steps) codes.push_back(step.SkipCode);
  return codes;
}

TEST(ExplainCommand, EachPieceSkippedWithItsReasonOrSearched) {
  TempTree tree;
  const std::string a = MakeCommand(tree, "a");
  const std::string b = MakeCommand(tree, "b");
  tree.File("plain", "x");
  const std::string sep(1, platform::PathListSeparator());
  // Six pieces: a missing one, an empty one between two separators, a plain file, a, b, and a
  // again.
  SearchRules rules = SystemSearchRules(
      tree.Path("missing") + sep + sep + tree.Path("plain") + sep + tree.Path("a") + sep +
          tree.Path("b") + sep + tree.Path("a"),
      false);
  rules.CurrentDir = tree.Path("empty-dir");
  tree.Dir("empty-dir");
  // Both differ between systems, so they are fixed here: a current directory searched first would
  // add a seventh step, and the empty piece would be a directory instead of a skip.
  rules.CurrentDirFirst = false;
  rules.EmptyIsCurrentDir = false;
  const Explanation e = ExplainCommand("tool", rules);
  EXPECT_EQ(SkipCodes(e), (std::vector<std::string>{"missing", "empty", "not-a-directory", "",
                                                     "", "duplicate"}));
  // Steps count from 0 and pieces from 1: Steps[5] is the sixth piece, and a first stands fourth.
  EXPECT_EQ(e.Steps[5].SkipText, "same directory as piece 4");
  ASSERT_EQ(e.Found.size(), 2u);
  EXPECT_TRUE(platform::ExpandFileName(e.Found[0]) == platform::ExpandFileName(a) ||
              platform::FileNamesIgnoreCase());
  EXPECT_EQ(e.Found[1].substr(0, tree.Path("b").size()), tree.Path("b"));
  // The files hold only script text, yet each copy keeps its entry: the one that runs and the one
  // it shadows.
  EXPECT_EQ(e.Versions.size(), 2u);
  (void)b;
}

TEST(ExplainCommand, FoundFileNamedAsTheDirectoryKeepsIt) {
  if (!platform::FileNamesIgnoreCase()) GTEST_SKIP() << "names are exact here";
  TempTree tree;
  MakeCommand(tree, "a");  // tool.exe
  SearchRules rules = SystemSearchRules(tree.Path("a"), false);
  rules.CurrentDirFirst = false;
  // A single extension leaves two tries: "TOOL" as given, then "TOOL.EXE".
  rules.Extensions = {".EXE"};
  const Explanation e = ExplainCommand("TOOL", rules);
  ASSERT_EQ(e.Steps.size(), 1u);
  ASSERT_EQ(e.Steps[0].Tries.size(), 2u);
  const NameTry& found = e.Steps[0].Tries[1];
  EXPECT_EQ(found.Name, "TOOL.EXE");  // as asked
  EXPECT_EQ(found.StoredName, "tool.exe");
  EXPECT_TRUE(e.Steps[0].Tries[0].StoredName.empty());  // no such entry
  ASSERT_EQ(e.Found.size(), 1u);
  // 8 is the length of "TOOL.EXE": the asked name is cut off and the stored one put in its place.
  EXPECT_EQ(e.Found[0], found.Path.substr(0, found.Path.size() - 8) + "tool.exe");
  EXPECT_EQ(e.Versions.at(0).Path, e.Found[0]);
}

TEST(ExplainCommand, EmptyPieceAndCurrentDirFirstAsTheRulesSay) {
  TempTree tree;
  MakeCommand(tree, "here");
  // A trailing empty piece counts.
  SearchRules rules = SystemSearchRules(tree.Path("elsewhere") + platform::PathListSeparator(), false);
  rules.CurrentDir = tree.Path("here");
  rules.EmptyIsCurrentDir = true;
  rules.CurrentDirFirst = true;
  const Explanation e = ExplainCommand("tool", rules);
  // The current directory, the missing piece, then the trailing empty piece, which means the
  // current directory again; tool is therefore found once, not twice.
  ASSERT_EQ(e.Steps.size(), 3u);
  EXPECT_EQ(e.Steps[0].Index, 0);
  EXPECT_EQ(e.Steps[0].Note, "the current directory, searched first");
  EXPECT_EQ(e.Steps[1].SkipCode, "missing");
  EXPECT_EQ(e.Steps[2].SkipCode, "duplicate");
  EXPECT_EQ(e.Steps[2].SkipText, "the current directory again, searched first");
  EXPECT_EQ(e.Found.size(), 1u);
}

TEST(NamesTried, EachExtensionInOrderUnlessTheNameHasOne) {
  SearchRules rules;
  rules.UseExtensions = true;
  rules.Extensions = {".COM", ".EXE", ".BAT"};
  EXPECT_EQ(NamesTried("tool", rules),
            (std::vector<std::string>{"tool", "tool.COM", "tool.EXE", "tool.BAT"}));
  // ".exe" matches ".EXE" without regard to case, so nothing is appended.
  EXPECT_EQ(NamesTried("tool.exe", rules), std::vector<std::string>{"tool.exe"});
  rules.UseExtensions = false;
  EXPECT_EQ(NamesTried("tool.exe", rules), std::vector<std::string>{"tool.exe"});
}

// Symbolic links as the test's file system makes them; Wine's do not show.
bool MakeLink(const std::string& target, const std::filesystem::path& link) {
  // With an error code a refused link makes this return false instead of throwing.
  std::error_code ec;
  std::filesystem::create_symlink(std::filesystem::u8path(target), link, ec);
  return !ec && platform::IsSymbolicLink(link.string());
}

TEST(FollowLinks, HopByHopToTheEndOrTheFault) {
  TempTree tree;
  tree.File("real/file", "x");
  tree.Dir("d");
  if (!MakeLink("../real/file", tree.Native("d/hop1")))
    GTEST_SKIP() << "no symbolic links here";
  MakeLink("hop1", tree.Native("d/hop2"));
  // This link holds a full path and the hops relative ones, so the chain tests both: start,
  // d/hop2, d/hop1, real/file, three hops in all.
  MakeLink(tree.Path("d/hop2"), tree.Native("d/start"));
  MakeLink("nowhere", tree.Native("d/dangling"));
  MakeLink("loop2", tree.Native("d/loop1"));
  MakeLink("loop1", tree.Native("d/loop2"));

  const LinkChain chain = FollowLinks(tree.Path("d/start"));
  ASSERT_EQ(chain.Hops.size(), 3u);
  EXPECT_EQ(chain.Hops[1].Target, "hop1");
  EXPECT_EQ(chain.Hops[1].Resolved, tree.Path("d/hop1"));
  EXPECT_EQ(chain.Hops[2].Resolved, tree.Path("real/file"));
  EXPECT_EQ(chain.Ending, LinkChain::End::kFile);
  EXPECT_EQ(chain.Final, tree.Path("real/file"));

  EXPECT_EQ(FollowLinks(tree.Path("d/dangling")).Ending, LinkChain::End::kDangling);
  const LinkChain loop = FollowLinks(tree.Path("d/loop1"));
  EXPECT_EQ(loop.Ending, LinkChain::End::kLoop);
  // loop1 to loop2 and back again: the walk ends once a name repeats, well short of the limit of
  // 40.
  EXPECT_EQ(loop.Hops.size(), 2u);
  EXPECT_TRUE(FollowLinks(tree.Path("real/file")).Hops.empty());
}

}  // namespace
}  // namespace pathenv
