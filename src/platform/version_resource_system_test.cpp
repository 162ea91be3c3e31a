// The system's own DLLs read both ways: on Windows (Wine in our tests) the
// version API and our PE reader must give the same answer to every query the
// program makes. On Linux the service is the reader, so there is nothing to
// hold it against; the whole program is compared across targets in tests/e2e.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/pe_version_reader.h"
#include "platform/version_resource.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

#ifdef _WIN32
// A return of MAX_PATH or more is the size the buffer would have needed, so dir then holds no
// path. Both failures give an empty list, which the count check in the test below reports.
std::vector<std::string> SystemDlls() {
  wchar_t dir[MAX_PATH] = {};
  const UINT n = GetSystemDirectoryW(dir, MAX_PATH);
  std::vector<std::string> names;
  if (n == 0 || n >= MAX_PATH) return names;
  std::error_code error;
  // With the error argument, a directory that cannot be opened gives an empty range instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    std::wstring ext = entry.path().extension().wstring();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::towlower);
    if (ext != L".dll" || !entry.is_regular_file()) continue;
    const std::u8string name = entry.path().u8string();
    names.emplace_back(name.begin(), name.end());
  }
  std::sort(names.begin(), names.end());
  return names;
}

const char* const kStringNames[] = {
    "ProductName",  "ProductVersion", "FileVersion",     "FileDescription",
    "OriginalFileName", "InternalName", "CompanyName",   "LegalCopyright",
    "LegalTrademarks",  "PrivateBuild", "SpecialBuild",  "Comments"};

TEST(SystemDlls, VersionApiAndPeReaderAgree) {
  const std::vector<std::string> dlls = SystemDlls();
  // Without this floor an empty listing would pass with nothing compared.
  ASSERT_GT(dlls.size(), 100u);
  int withResource = 0;
  for (const std::string& dll : dlls) {
    SCOPED_TRACE(dll);
    platform::VersionResource api;
    const bool loaded = api.Load(dll) == platform::VersionLoadResult::kLoaded;
    platform::FileByteSource file(dll);
    std::vector<std::uint8_t> block;
    const bool found = platform::ReadPeVersionResource(file, block) == platform::PeVersionStatus::kFound;
    // Agreement includes finding nothing. The test stops on a difference, because the queries
    // below need a block on both sides.
    ASSERT_EQ(loaded, found);
    if (!loaded) continue;
    ++withResource;

    // Both start zeroed, so bytes that neither query writes compare equal.
    platform::FixedFileInfo a{}, b{};
    ASSERT_EQ(api.QueryFixedInfo(a), platform::BlockQueryFixedInfo(block, b));
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);

    std::string tableA, tableB;
    const std::string translation = "\\VarFileInfo\\Translation";
    ASSERT_EQ(api.QueryBinary(translation, tableA), platform::BlockQueryBinary(block, translation, tableB));
    ASSERT_EQ(tableA, tableB);
    // A translation entry takes four bytes; a shorter tail is not read.
    for (std::size_t at = 0; at + 4 <= tableA.size(); at += 4) {
      const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(tableA[at + i]); };
      char key[16];
      // Each entry is two little-endian words, language then code page, and the key wants their
      // high bytes first: 09 04 b0 04 becomes "040904b0".
      std::snprintf(key, sizeof key, "%02x%02x%02x%02x", byte(1), byte(0), byte(3), byte(2));
      for (const char* name : kStringNames) {
        const std::string path = std::string("\\StringFileInfo\\") + key + "\\" + name;
        // The same starting text on both sides also exposes a query that fails but changes its
        // output on one side only.
        std::string textA = "-", textB = "-";
        EXPECT_EQ(api.QueryText(path, textA), platform::BlockQueryText(block, path, textB)) << path;
        EXPECT_EQ(textA, textB) << path;
      }
    }
  }
  // Two readers that both found nothing would agree on every file, so a minimum of real resources
  // is required.
  EXPECT_GT(withResource, 50);
}
#else
TEST(SystemDlls, VersionApiAndPeReaderAgree) {
  GTEST_SKIP() << "the Linux version service is the PE reader itself";
}
#endif

}  // namespace
