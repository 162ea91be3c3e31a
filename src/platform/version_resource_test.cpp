// The version queries on files, through the target's own service: the
// system's version API on Windows (Wine in the tests), our PE reader on Linux.
#include "platform/version_resource.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/pe_test_fixture.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

using platform::VersionLoadResult;
using pe_fixture::TempFile;

class VersionResourceFormats : public testing::TestWithParam<bool> {};

TEST_P(VersionResourceFormats, AnswersTheQueriesOfTheProgram) {
  const TempFile file("two.dll", pe_fixture::BuildPe(
      pe_fixture::VersionResource(pe_fixture::TwoTranslations()), GetParam()).Data);
  platform::VersionResource resource;
  ASSERT_EQ(resource.Load(file.Path()), VersionLoadResult::kLoaded);

  platform::FixedFileInfo fixed{};
  ASSERT_TRUE(resource.QueryFixedInfo(fixed));
  EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed.dwFileVersionMS, 0x00010002u);
  EXPECT_EQ(fixed.dwFileVersionLS, 0x00030004u);

  std::string table;
  ASSERT_TRUE(resource.QueryBinary("\\VarFileInfo\\Translation", table));
  EXPECT_EQ(table, std::string("\x09\x04\xB0\x04\x15\x04\xE2\x04", 8));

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
  EXPECT_FALSE(resource.QueryText("\\StringFileInfo\\040904b0\\Comments", text));
  EXPECT_FALSE(resource.QueryText("\\StringFileInfo\\041504e2\\FileVersion", text));
}

INSTANTIATE_TEST_SUITE_P(Pe32AndPe32Plus, VersionResourceFormats, testing::Bool(),
                         [](const auto& info) { return info.param ? "Pe32Plus" : "Pe32"; });

TEST(VersionResource, WithoutFixedPartStillGivesTheTable) {
  pe_fixture::VersionSpec spec = pe_fixture::TwoTranslations();
  spec.WithFixedInfo = false;
  const TempFile file("nofixed.exe", pe_fixture::BuildPe(pe_fixture::VersionResource(spec), false).Data);
  platform::VersionResource resource;
  ASSERT_EQ(resource.Load(file.Path()), VersionLoadResult::kLoaded);
  platform::FixedFileInfo fixed{};
  EXPECT_FALSE(resource.QueryFixedInfo(fixed));
  std::string table;
  EXPECT_TRUE(resource.QueryBinary("\\VarFileInfo\\Translation", table));
  EXPECT_EQ(table.size(), 8u);
}

TEST(VersionResource, TranslationTablesOfAnyLengthComeBackAsStored) {
  for (int bytes : {0, 2, 6, 4}) {
    pe_fixture::VersionSpec spec = pe_fixture::TwoTranslations();
    spec.TranslationBytes = bytes;
    const TempFile file("table.dll", pe_fixture::BuildPe(pe_fixture::VersionResource(spec), true).Data);
    platform::VersionResource resource;
    ASSERT_EQ(resource.Load(file.Path()), VersionLoadResult::kLoaded) << bytes;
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
  platform::VersionResource resource;
  EXPECT_EQ(resource.Load(text.Dir() + "/missing.dll"), VersionLoadResult::kCannotOpen);
  EXPECT_EQ(resource.Load(text.Path()), VersionLoadResult::kNoResource);
  EXPECT_EQ(resource.Load(empty.Path()), VersionLoadResult::kNoResource);
  EXPECT_EQ(resource.Load(bare.Path()), VersionLoadResult::kNoResource);
  EXPECT_NE(resource.Load(truncated.Path()), VersionLoadResult::kLoaded);
  EXPECT_NE(resource.Load(text.Dir()), VersionLoadResult::kLoaded);  // a directory
  std::string value;
  EXPECT_FALSE(resource.QueryText("\\StringFileInfo\\040904b0\\ProductName", value));
  platform::FixedFileInfo fixed{};
  EXPECT_FALSE(resource.QueryFixedInfo(fixed));
}

#ifndef _WIN32
TEST(VersionResource, AFifoWithAnExecutableNameIsNotWaitedFor) {
  const TempFile anchor("anchor.dll", {});
  const std::string fifo = anchor.Dir() + "/pipe.dll";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  platform::VersionResource resource;
  EXPECT_EQ(resource.Load(fifo), VersionLoadResult::kNoResource);
}
#endif

TEST(LanguageName, NamesKnownLanguagesInEnglish) {
  // Windows says "English (United States)", Wine "English"; ICU as Windows.
  EXPECT_EQ(platform::LanguageName(0x0409).rfind("English", 0), 0u);
  EXPECT_NE(platform::LanguageName(0x0415).find("Polish"), std::string::npos);
  EXPECT_NE(platform::LanguageName(0x0407).find("German"), std::string::npos);
}

}  // namespace
