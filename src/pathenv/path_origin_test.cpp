/*
 * Runs TracePathOrigins on stored values made up in memory, with Expand in place of the platform's
 * own expansion, so no registry is needed. The tests compare issue codes in order, and At and the
 * platform's list separator fit the names to the target.
 */
#include "pathenv/path_origin.h"

#include <gtest/gtest.h>

#include "platform/filesystem.h"
#include "platform/process.h"

namespace pathenv {
namespace {

// A name under this target's root: "C:\\Windows" or "/Windows" ("C:" would
// split a Linux PATH).
std::string At(const std::string& rel) {
  return (platform::PathDelimiter() == '/' ? "/" : "C:\\") + rel;
}

std::string Expand(std::string_view text) {
  std::string out(text);
  const std::string var = "%SystemRoot%";
  // Searches from the start after each replacement; this ends because the inserted text does not
  // contain the variable.
  for (std::size_t at; (at = out.find(var)) != std::string::npos;)
    out.replace(at, var.size(), At("Windows"));
  return out;
}

platform::StoredEnvValue Stored(std::string raw, bool expandable) {
  // Filled by position, so swapping the two flags in StoredEnvValue would compile and change the
  // meaning.
  return {true, expandable, std::move(raw)};
}

std::vector<std::string> Codes(const std::vector<PathIssue>& issues) {
  std::vector<std::string> codes;
  for (const PathIssue& issue : issues) codes.push_back(issue.Code);
  return codes;
}

TEST(TracePathOrigins, EachPieceSystemUserOrThisProcess) {
  // On Linux the ';' of a Windows value does not split: test the marks with
  // this target's own separator.
  const std::string sep(1, platform::PathListSeparator());
  // Expansion gives the root followed by "Windows\system32", the same text as the first piece
  // below. On Linux the backslash is simply part of the name, so the match holds there too.
  const auto system = Stored("%SystemRoot%\\system32" + sep + At("Both"), true);
  const auto user = Stored(At("Users\\me\\bin") + sep + At("Both"), false);
  // One piece for each outcome: system, user, both, neither, and neither with a variable left in
  // it.
  const PathOrigins o = TracePathOrigins(
      {At("Windows\\system32"), At("Users\\me\\bin"), At("Both"), At("Mine"), "%FOO%\\bin"},
      system, user, Expand);
  ASSERT_EQ(o.PieceIssues.size(), 5u);
  EXPECT_EQ(Codes(o.PieceIssues[0]), std::vector<std::string>{"from-system"});
  EXPECT_EQ(Codes(o.PieceIssues[1]), std::vector<std::string>{"from-user"});
  EXPECT_EQ(Codes(o.PieceIssues[2]),
            (std::vector<std::string>{"from-system", "from-user", "in-both"}));
  EXPECT_EQ(Codes(o.PieceIssues[3]), std::vector<std::string>{"process-only"});
  EXPECT_EQ(Codes(o.PieceIssues[4]), (std::vector<std::string>{"process-only", "unexpanded"}));
  EXPECT_TRUE(o.ValueIssues.empty());
  EXPECT_TRUE(o.AnyStored);
}

TEST(TracePathOrigins, NoMarksWhenTheProcessSetPathItself) {
  // The stored value names a directory that is not among the pieces, so no origin is marked, yet
  // the "%X%" warning must remain.
  const PathOrigins o =
      TracePathOrigins({At("Mine"), "%X%"}, Stored(At("Windows"), true), {}, Expand);
  EXPECT_TRUE(o.PieceIssues[0].empty());
  EXPECT_EQ(Codes(o.PieceIssues[1]), std::vector<std::string>{"unexpanded"});
  EXPECT_FALSE(o.AnyStored);
}

TEST(TracePathOrigins, StoredValuesThatGoWrong) {
  // 2048 is one over the limit. The flaws sit in different values, which also fixes that the
  // system's issue comes first.
  const PathOrigins o = TracePathOrigins({}, Stored(std::string(2048, 'x'), true),
                                         Stored("%SystemRoot%\\tools", false), Expand);
  EXPECT_EQ(Codes(o.ValueIssues), (std::vector<std::string>{"too-long", "reg-sz-unexpanded"}));
  // The length is grouped with a space by FormatThousands, while the limit is fixed text with a
  // comma.
  EXPECT_EQ(o.ValueIssues[0].Text,
            "the system PATH is 2 048 characters long, more than 2,047: some tools cut it");
  // A REG_SZ value is taken as written: its %SystemRoot% piece matches nothing expanded.
  const PathOrigins asWritten = TracePathOrigins({At("Windows\\tools")}, {},
                                                 Stored("%SystemRoot%\\tools", false), Expand);
  EXPECT_TRUE(asWritten.PieceIssues[0].empty());
}

}  // namespace
}  // namespace pathenv
