/*
 * Checks that a search query survives the trip from parameters to JSON and back, and that damaged
 * JSON is refused. The first case runs the full circle with directories given, the second writes a
 * variable instead, and the last breaks one member of a valid object at a time.
 */
#include "checksums/search_query.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/filesystem.h"

namespace checksums {
namespace {

TEST(SearchQuery, RoundTripsThroughItsJsonAndBackIntoParameters) {
  TAppParams p;
  p.Masks = std::make_unique<TVXStrList>();
  p.Masks->Add("python*");
  p.Masks->Add("caf\xe9");  // not UTF-8: kept byte for byte
  // A relative directory, to show that QueryOf stores the full path.
  p.GivenDirs = {"rel"};
  p.SearchCurrentDir = true;
  p.RecurseDepth = 7;
  p.CommandsOnly = true;
  p.CalcMd5 = p.CalcCrc32 = true;
  const SearchQuery query = QueryOf(p);
  EXPECT_EQ(query.Dirs, std::vector<std::string>{platform::ExpandFileName("rel")});

  TJsonWriter w;
  WriteQuery(w, query);
  EXPECT_NE(w.Text().find(R"("var":null,"dirs":[{"text":)"), std::string::npos) << w.Text();
  // MD5 and CRC32 come out in the order of the digest table, whatever order the flags were set in.
  EXPECT_NE(w.Text().find(R"("digests":["crc32","md5"])"), std::string::npos) << w.Text();
  const std::optional<SearchQuery> back = ReadQuery(*ParseJson(w.Text()));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Masks, query.Masks);
  EXPECT_EQ(back->Dirs, query.Dirs);
  EXPECT_TRUE(back->CurrentDir && back->Executables && back->Md5 && back->Crc32);
  EXPECT_FALSE(back->Sha1 || back->Sha256 || back->Conflicts || back->CaseSensitive);
  EXPECT_EQ(back->Depth, 7);

  TAppParams again;
  again.Masks = std::make_unique<TVXStrList>();
  // Must be gone after ApplyQuery, which replaces the masks and does not add to them.
  again.Masks->Add("left over");
  ApplyQuery(*back, again);
  EXPECT_EQ(again.Masks->ToArray(), query.Masks);
  EXPECT_EQ(again.GivenDirs, query.Dirs);
  EXPECT_TRUE(again.SearchCurrentDir && again.CommandsOnly);
  EXPECT_EQ(again.RecurseDepth, 7);
}

TEST(SearchQuery, AVariableStandsInsteadOfDirectories) {
  SearchQuery query;
  query.Masks = {"*"};
  // Differs from the default "PATH", so reading it back proves that the member itself was read.
  query.Var = "LD_LIBRARY_PATH";
  TJsonWriter w;
  WriteQuery(w, query);
  EXPECT_EQ(w.Text(),
            R"({"masks":[{"text":"*"}],"var":"LD_LIBRARY_PATH","dirs":null,"current_dir":false,)"
            R"("depth":0,"case_sensitive":false,"executables":false,"conflicts":false,)"
            R"("digests":[]})");
  EXPECT_EQ(ReadQuery(*ParseJson(w.Text()))->Var, "LD_LIBRARY_PATH");
}

TEST(SearchQuery, RefusesAQueryThatIsIncomplete) {
  const std::string good =
      R"({"masks":[{"text":"*"}],"var":"PATH","dirs":null,"current_dir":false,"depth":0,)"
      R"("case_sensitive":false,"executables":false,"conflicts":false,"digests":["sha256"]})";
  // The unbroken text must pass first; otherwise the refusals below could have some other cause.
  ASSERT_TRUE(ReadQuery(*ParseJson(good)));
  // Each pair is a piece of the good text and what replaces it. The first piece must match the
  // text exactly, or find gives npos and replace throws.
  const std::vector<std::pair<std::string, std::string>> faults = {
      {R"("masks":[{"text":"*"}])", R"("masks":[])"},
      {R"("var":"PATH")", R"("var":null)"},            // neither place
      {R"("dirs":null)", R"("dirs":[{"text":"/x"}])"},  // both places
      {R"("depth":0)", R"("depth":65536)"},
      {R"("current_dir":false)", R"("current_dir":0)"},
      {R"("digests":["sha256"])", R"("digests":["sha512"])"},
      {R"(,"conflicts":false)", ""},
  };
  for (const auto& [from, to] : faults) {
    std::string bad = good;
    bad.replace(bad.find(from), from.size(), to);
    EXPECT_FALSE(ReadQuery(*ParseJson(bad))) << bad;
  }
}

}  // namespace
}  // namespace checksums
