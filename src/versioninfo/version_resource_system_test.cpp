// The system's own DLLs read both ways: where the system has a version API
// (Windows; Wine in our tests), it and our PE reader must give the same
// answer to every query the program makes. On Linux the reader is the only
// one, so there is nothing to hold it against; the whole program is compared
// across targets in tests/e2e.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "pe/version_reader.h"
#include "platform/process.h"
#include "platform/version_resource.h"
#include "versioninfo/version_resource.h"

namespace {

// The DLLs of the Windows directory's system32.
std::vector<std::string> SystemDlls() {
  const std::string system = platform::GetSystemDir() + "\\system32";
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::u8path(system), error)) {
    std::wstring ext = entry.path().extension().wstring();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::towlower);
    if (ext != L".dll" || !entry.is_regular_file()) continue;
    const std::u8string name = entry.path().u8string();
    names.emplace_back(name.begin(), name.end());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Our reader's block of FileName, opened as the program opens it.
bool ReadOwnBlock(const std::string& fileName, std::vector<std::uint8_t>& block) {
  platform::FileHandle handle = platform::kInvalidFileHandle;
  std::uint64_t size = 0;
  if (platform::OpenVersionFile(fileName, handle, size) != platform::VersionLoadResult::kLoaded) {
    return false;
  }
  pe::FileByteSource file(handle, size);
  return pe::ReadVersionResource(file, block) == pe::VersionStatus::kFound;
}

const char* const kStringNames[] = {
    "ProductName",  "ProductVersion", "FileVersion",     "FileDescription",
    "OriginalFileName", "InternalName", "CompanyName",   "LegalCopyright",
    "LegalTrademarks",  "PrivateBuild", "SpecialBuild",  "Comments"};

TEST(SystemDlls, VersionApiAndPeReaderAgree) {
  if (!platform::HasSystemVersionApi()) {
    GTEST_SKIP() << "without a version API the service is the PE reader itself";
  }
  const std::vector<std::string> dlls = SystemDlls();
  ASSERT_GT(dlls.size(), 100u);
  int withResource = 0;
  for (const std::string& dll : dlls) {
    SCOPED_TRACE(dll);
    versioninfo::VersionResource api;
    const bool loaded = api.Load(dll) == platform::VersionLoadResult::kLoaded;
    std::vector<std::uint8_t> block;
    ASSERT_EQ(loaded, ReadOwnBlock(dll, block));
    if (!loaded) continue;
    ++withResource;

    pe::FixedFileInfo a{}, b{};
    ASSERT_EQ(api.QueryFixedInfo(a), pe::QueryFixedInfo(block, b));
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);

    std::string tableA, tableB;
    const std::string translation = "\\VarFileInfo\\Translation";
    ASSERT_EQ(api.QueryBinary(translation, tableA), pe::QueryBinary(block, translation, tableB));
    ASSERT_EQ(tableA, tableB);
    for (std::size_t at = 0; at + 4 <= tableA.size(); at += 4) {
      const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(tableA[at + i]); };
      char key[16];
      std::snprintf(key, sizeof key, "%02x%02x%02x%02x", byte(1), byte(0), byte(3), byte(2));
      for (const char* name : kStringNames) {
        const std::string path = std::string("\\StringFileInfo\\") + key + "\\" + name;
        std::string textA = "-", textB = "-";
        EXPECT_EQ(api.QueryText(path, textA), pe::QueryText(block, path, textB)) << path;
        EXPECT_EQ(textA, textB) << path;
      }
    }
  }
  EXPECT_GT(withResource, 50);
}

}  // namespace
