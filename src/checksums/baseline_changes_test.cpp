/*
 * Runs CompareListings on small hand-made listings, once with names that are added, removed and
 * overtaken, and once with paths that differ only in letter case. Paths are joined with the
 * platform's own delimiter, so that the name part is found on each system.
 */
#include "checksums/baseline_changes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/filesystem.h"

namespace checksums {
namespace {

using Paths = std::vector<std::string>;

std::string P(const std::string& dir, const std::string& name) {
  return dir + platform::PathDelimiter() + name;
}

TEST(CompareListings, TellsNewGoneAndEveryNameThatNowRunsAnotherFile) {
  // The name tool has two paths in both listings, but usr comes first each time, so only python3
  // changes its winner.
  const Paths was = {P("usr", "python3"), P("usr", "tool"), P("usr", "old"), P("opt", "tool")};
  const Paths now = {P("local", "python3"), P("usr", "python3"), P("usr", "tool"),
                     P("opt", "tool"), P("usr", "fresh")};
  const BaselineChanges changes = CompareListings(was, now, true, false);
  EXPECT_EQ(changes.New, (Paths{P("local", "python3"), P("usr", "fresh")}));
  EXPECT_EQ(changes.Gone, Paths{P("usr", "old")});
  ASSERT_EQ(changes.Winners.size(), 1u);
  EXPECT_EQ(changes.Winners[0].Name, "python3");
  EXPECT_EQ(changes.Winners[0].Now, P("local", "python3"));
  EXPECT_EQ(changes.Winners[0].Was, P("usr", "python3"));
  // Without a command search there is no winner to tell.
  EXPECT_TRUE(CompareListings(was, now, false, false).Winners.empty());
}

TEST(CompareListings, LetterCaseCountsAsTheFileSystemCountsIt) {
  const Paths was = {P("Bin", "Tool.exe"), P("b", "x")};
  const Paths now = {P("bin", "tool.EXE"), P("b", "x")};
  const BaselineChanges exact = CompareListings(was, now, true, false);
  EXPECT_EQ(exact.New, Paths{P("bin", "tool.EXE")});
  EXPECT_EQ(exact.Gone, Paths{P("Bin", "Tool.exe")});
  EXPECT_TRUE(exact.Winners.empty());  // "tool.EXE" is another name here
  // Folding makes Bin/Tool.exe and bin/tool.EXE one key, so the same listings now show no change
  // at all.
  const BaselineChanges folded = CompareListings(was, now, true, true);
  EXPECT_TRUE(folded.New.empty() && folded.Gone.empty() && folded.Winners.empty());
}

}  // namespace
}  // namespace checksums
