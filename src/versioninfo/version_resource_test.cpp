// The version queries on files, as each target answers them: through the
// system's version API on Windows (Wine in the tests), from our PE reader on
// Linux.
#include "versioninfo/version_resource.h"

#include <gtest/gtest.h>

#include <string>

#include "pe/test_fixture.h"

namespace {

using platform::VersionLoadResult;
using pe_fixture::TempFile;

// The bool goes to BuildPe as its second argument: false builds a PE32 file, true a PE32+ one, so
// the test below runs once for each layout.
class VersionResourceFormats : public testing::TestWithParam<bool> {};

TEST_P(VersionResourceFormats, AnswersTheQueriesOfTheProgram) {
  const TempFile file("two.dll", pe_fixture::BuildPe(
      pe_fixture::VersionResource(pe_fixture::TwoTranslations()), GetParam()).Data);
  versioninfo::VersionResource resource;
  ASSERT_EQ(resource.Load(file.Path()), VersionLoadResult::kLoaded);

  pe::FixedFileInfo fixed{};
  ASSERT_TRUE(resource.QueryFixedInfo(fixed));
  EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
  // The high word comes first in both halves, so the two values together read as version 1.2.3.4.
  EXPECT_EQ(fixed.dwFileVersionMS, 0x00010002u);
  EXPECT_EQ(fixed.dwFileVersionLS, 0x00030004u);

  std::string table;
  ASSERT_TRUE(resource.QueryBinary("\\VarFileInfo\\Translation", table));
  // The table holds little-endian 16-bit words, language before code page: 09 04 B0 04 gives the
  // key 040904b0, and 15 04 E2 04 gives 041504e2. These are the tables the text queries below
  // name.
  EXPECT_EQ(table, std::string("\x09\x04\xB0\x04\x15\x04\xE2\x04", 8));

  // Texts are compared as UTF-8 bytes. The last literal is split after \x82 because a hex escape
  // takes in every hex digit that follows, and the "ad" of the next letters would count as two
  // more.
  const struct {
    const char* path;
    const char* text;
  } strings[] = {
      {"\\StringFileInfo\\040904b0\\ProductName", "Example\xC2\xAE"},
      {"\\StringFileInfo\\040904b0\\LegalCopyright", "Copyright \xC2\xA9 2024 Example"},
      {"\\StringFileInfo\\040904b0\\OriginalFileName", "example.dll"},
      {"\\StringFileInfo\\041504E2\\CompanyName", "Przyk\xC5\x82" "adowa Sp\xC3\xB3\xC5\x82ka"},
  };
  for (const auto& s : strings) {
    std::string text;
    EXPECT_TRUE(resource.QueryText(s.path, text)) << s.path;
    EXPECT_EQ(text, s.text) << s.path;
  }
  std::string text = "unchanged";
  // Both tables exist, as the queries above show, so here it is the missing name alone that must
  // make the query fail.
  EXPECT_FALSE(resource.QueryText("\\StringFileInfo\\040904b0\\Comments", text));
  EXPECT_FALSE(resource.QueryText("\\StringFileInfo\\041504e2\\FileVersion", text));
}

INSTANTIATE_TEST_SUITE_P(Pe32AndPe32Plus, VersionResourceFormats, testing::Bool(),
                         [](const auto& info) { return info.param ? "Pe32Plus" : "Pe32"; });

// Several texts of one table, and the whole table, as single queries answer
// them: on Windows the texts come from the system, the table from our reader.
TEST(VersionResource, TextsAndTablesAgreeWithSingleQueries) {
  const TempFile file("texts.dll", pe_fixture::BuildPe(
      pe_fixture::VersionResource(pe_fixture::TwoTranslations()), true).Data);
  versioninfo::VersionResource resource;
  ASSERT_EQ(resource.Load(file.Path()), VersionLoadResult::kLoaded);
  // The names mix hits and misses: 040904b0 has no Comments, and originalfilename is spelled in
  // another case than in the test above.
  const std::string_view names[] = {"ProductName", "originalfilename", "Comments", "CompanyName"};
  for (const std::string table : {"\\StringFileInfo\\040904b0", "\\StringFileInfo\\041504E2",
                                  "\\StringFileInfo\\00000000"}) {
    // A failed query leaves its text alone, so "-" on both sides means that both ways found
    // nothing. A name found by only one of them shows up as a difference.
    std::string texts[4] = {"-", "-", "-", "-"};
    std::string* const out[4] = {&texts[0], &texts[1], &texts[2], &texts[3]};
    resource.QueryTexts(table, names, out);
    for (std::size_t i = 0; i < 4; ++i) {
      std::string one = "-";
      // The result is not checked, since a miss is a valid outcome here; comparing the texts
      // covers it.
      resource.QueryText(table + "\\" + std::string(names[i]), one);
      EXPECT_EQ(texts[i], one) << table << " " << names[i];
    }
    for (const auto& [name, text] : resource.QueryTable(table)) {
      std::string one = "-";
      EXPECT_TRUE(resource.QueryText(table + "\\" + name, one)) << table << " " << name;
      EXPECT_EQ(one, text) << table << " " << name;
    }
  }
  // The loop over QueryTable passes without a single check when the list is empty, so the entry
  // count is pinned here. The key is in lower case, while the loop asked for 041504E2: both
  // spellings must reach the table.
  EXPECT_EQ(resource.QueryTable("\\StringFileInfo\\041504e2").size(), 3u);
  EXPECT_TRUE(resource.QueryTable("\\StringFileInfo\\00000000").empty());
}

TEST(VersionResource, WithoutFixedPartStillGivesTheTable) {
  pe_fixture::VersionSpec spec = pe_fixture::TwoTranslations();
  spec.WithFixedInfo = false;
  const TempFile file("nofixed.exe", pe_fixture::BuildPe(pe_fixture::VersionResource(spec), false).Data);
  versioninfo::VersionResource resource;
  ASSERT_EQ(resource.Load(file.Path()), VersionLoadResult::kLoaded);
  pe::FixedFileInfo fixed{};
  EXPECT_FALSE(resource.QueryFixedInfo(fixed));
  std::string table;
  EXPECT_TRUE(resource.QueryBinary("\\VarFileInfo\\Translation", table));
  // Two translations of four bytes each.
  EXPECT_EQ(table.size(), 8u);
}

TEST(VersionResource, TranslationTablesOfAnyLengthComeBackAsStored) {
  // Four bytes make one translation, so 2 and 6 end in the middle of one, and 0 is a table that is
  // present but empty. QueryBinary must succeed for each and neither round nor pad the length.
  for (int bytes : {0, 2, 6, 4}) {
    pe_fixture::VersionSpec spec = pe_fixture::TwoTranslations();
    spec.TranslationBytes = bytes;
    const TempFile file("table.dll", pe_fixture::BuildPe(pe_fixture::VersionResource(spec), true).Data);
    versioninfo::VersionResource resource;
    ASSERT_EQ(resource.Load(file.Path()), VersionLoadResult::kLoaded) << bytes;
    // Starts non-empty so that the 0-byte case proves the old content is replaced: a leftover "x"
    // would give size 1.
    std::string table = "x";
    EXPECT_TRUE(resource.QueryBinary("\\VarFileInfo\\Translation", table)) << bytes;
    EXPECT_EQ(table.size(), static_cast<std::size_t>(bytes));
  }
}

TEST(VersionResource, FilesWithoutAResource) {
  const TempFile text("notes.dll", pe_fixture::Bytes{'h', 'e', 'l', 'l', 'o'});
  const TempFile empty("empty.dll", {});
  const TempFile bare("bare.dll", pe_fixture::BarePe(false).Data);
  pe_fixture::Bytes cut = pe_fixture::BuildPe(
      pe_fixture::VersionResource(pe_fixture::TwoTranslations()), false).Data;
  cut.resize(300);
  const TempFile truncated("cut.dll", cut);
  // One object takes every load in turn, so each call must start afresh whatever the one before it
  // left.
  versioninfo::VersionResource resource;
  EXPECT_EQ(resource.Load(text.Dir() + "/missing.dll"), VersionLoadResult::kCannotOpen);
  EXPECT_EQ(resource.Load(text.Path()), VersionLoadResult::kNoResource);
  EXPECT_EQ(resource.Load(empty.Path()), VersionLoadResult::kNoResource);
  EXPECT_EQ(resource.Load(bare.Path()), VersionLoadResult::kNoResource);
  // Only failure is required: ReadOwn reports a damaged resource as kReadFailed and broken headers
  // as kNoResource, and the test accepts either for the cut file.
  EXPECT_NE(resource.Load(truncated.Path()), VersionLoadResult::kLoaded);
  EXPECT_NE(resource.Load(text.Dir()), VersionLoadResult::kLoaded);  // a directory
  std::string value;
  // Load empties the block first and sets fromSystem_ only after ReadOwn succeeds, so after a
  // failed load these queries go to our own reader with no block from an earlier file.
  EXPECT_FALSE(resource.QueryText("\\StringFileInfo\\040904b0\\ProductName", value));
  pe::FixedFileInfo fixed{};
  EXPECT_FALSE(resource.QueryFixedInfo(fixed));
}

}  // namespace
