// The system's own files read both ways: where the system has a version API
// (Windows; Wine in our tests), its answer for each file is the oracle,
// asked of every file whatever our reader makes of it. Our PE reader, and
// the program's reading through VersionResource, must find a version block
// exactly where the system does and give the system's answer to every query
// the program makes. On Linux the reader is the only one, so there is
// nothing to hold it against; the whole program is compared across targets
// in tests/e2e.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "pe/version_reader.h"
#include "platform/process.h"
#include "platform/version_resource.h"
#include "versioninfo/version_resource.h"

namespace {

// Every file of the Windows directory's system32, in name order: programs,
// libraries, drivers, and data files that hold no block at all.
std::vector<std::string> SystemFiles() {
  const std::string system = platform::GetSystemDir() + "\\system32";
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::u8path(system), error)) {
    if (!entry.is_regular_file()) continue;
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

// A binary value as the system gives it: the bytes from where it points, as
// many as it says, or nothing when it finds none.
struct Answer {
  bool Found = false;
  std::string Bytes;
  bool operator==(const Answer&) const = default;
};

Answer SystemBinary(std::span<const std::uint8_t> block, const std::string& subBlock) {
  std::span<const std::uint8_t> value;
  std::uint32_t length = 0;
  if (!platform::SystemQueryVersionValue(block, subBlock, value, length)) return {};
  EXPECT_LE(length, value.size()) << subBlock << ": the system points past its block";
  const std::size_t size = std::min<std::size_t>(length, value.size());
  return {true, std::string(reinterpret_cast<const char*>(value.data()), size)};
}

Answer OwnBinary(std::span<const std::uint8_t> block, const std::string& subBlock) {
  pe::VersionValue value;
  if (!pe::FindVersionValue(block, subBlock, value)) return {};
  const std::size_t size = std::min<std::size_t>(value.Length, value.Available);
  return {true, std::string(reinterpret_cast<const char*>(block.data() + value.Offset), size)};
}

const char* const kStringNames[] = {
    "ProductName",  "ProductVersion", "FileVersion",     "FileDescription",
    "OriginalFileName", "InternalName", "CompanyName",   "LegalCopyright",
    "LegalTrademarks",  "PrivateBuild", "SpecialBuild",  "Comments"};

// The string-table paths a translation table names, for each of the
// program's twelve strings.
std::vector<std::string> TextPaths(const std::string& translations) {
  std::vector<std::string> paths;
  for (std::size_t at = 0; at + 4 <= translations.size(); at += 4) {
    const auto byte = [&](std::size_t i) {
      return static_cast<unsigned char>(translations[at + i]);
    };
    char key[16];
    std::snprintf(key, sizeof key, "%02x%02x%02x%02x", byte(1), byte(0), byte(3), byte(2));
    for (const char* name : kStringNames) {
      paths.push_back(std::string("\\StringFileInfo\\") + key + "\\" + name);
    }
  }
  return paths;
}

// One file whose block the system read: our reader's block and the
// program's VersionResource give the system's answers.
void ExpectTheSystemsAnswers(std::span<const std::uint8_t> system,
                             std::span<const std::uint8_t> own,
                             const versioninfo::VersionResource& program) {
  const Answer fixed = SystemBinary(system, "\\");
  EXPECT_EQ(OwnBinary(own, "\\"), fixed) << "the fixed part";
  pe::FixedFileInfo info{};
  ASSERT_EQ(program.QueryFixedInfo(info), fixed.Found && fixed.Bytes.size() >= sizeof info);
  if (fixed.Found && fixed.Bytes.size() >= sizeof info) {
    EXPECT_EQ(std::memcmp(&info, fixed.Bytes.data(), sizeof info), 0);
  }

  const std::string translation = "\\VarFileInfo\\Translation";
  const Answer table = SystemBinary(system, translation);
  ASSERT_EQ(OwnBinary(own, translation), table);
  std::string programTable = "-";
  ASSERT_EQ(program.QueryBinary(translation, programTable), table.Found);
  if (table.Found) {
    EXPECT_EQ(programTable, table.Bytes);
  }

  for (const std::string& path : TextPaths(table.Bytes)) {
    std::string expected = "-", ours = "-", programs = "-";
    const bool found = platform::SystemQueryVersionText(system, path, expected);
    EXPECT_EQ(pe::QueryText(own, path, ours), found) << path;
    EXPECT_EQ(ours, expected) << path;
    EXPECT_EQ(program.QueryText(path, programs), found) << path;
    EXPECT_EQ(programs, expected) << path;
  }
}

TEST(SystemFiles, ReaderAndProgramGiveTheVersionApisAnswers) {
  if (!platform::HasSystemVersionApi()) {
    GTEST_SKIP() << "without a version API the service is the PE reader itself";
  }
  const std::vector<std::string> files = SystemFiles();
  ASSERT_GT(files.size(), 100u);
  int withBlock = 0;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    std::vector<std::uint8_t> system, own;
    const bool systemFound =
        platform::SystemLoadVersionBlock(file, system) == platform::VersionLoadResult::kLoaded;
    // Either way round: a block one finds and the other does not fails.
    ASSERT_EQ(ReadOwnBlock(file, own), systemFound) << (systemFound ? "our reader misses the block"
                                                                    : "our reader finds a block "
                                                                      "the system does not");
    versioninfo::VersionResource program;
    ASSERT_EQ(program.Load(file) == platform::VersionLoadResult::kLoaded, systemFound);
    if (!systemFound) continue;
    ++withBlock;
    ExpectTheSystemsAnswers(system, own, program);
  }
  // A system directory whose files have no block would prove nothing.
  EXPECT_GT(withBlock, 50);
}

}  // namespace
