// What the system offers for version resources: the opening of a file for
// the program's own reader, the system's version API where there is one
// (Windows; Wine in the tests), and language names.
#include "platform/version_resource.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/temp_tree_for_tests.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

using platform::VersionLoadResult;

TEST(OpenVersionFile, OpensOrdinaryFilesOnly) {
  const TempTree tree;
  const std::string file = tree.File("data.dll", "MZ and more");
  platform::FileHandle handle = platform::kInvalidFileHandle;
  std::uint64_t size = 0;
  ASSERT_EQ(platform::OpenVersionFile(file, handle, size), VersionLoadResult::kLoaded);
  // "MZ and more" is 11 bytes long, and "and" starts at offset 3.
  EXPECT_EQ(size, 11u);
  // One byte more than is read: the zero left in the fourth ends the string for the comparison.
  char bytes[4] = {};
  EXPECT_EQ(platform::FileReadAt(handle, 3, bytes, 3), 3);
  EXPECT_STREQ(bytes, "and");
  platform::FileClose(handle);

  // The handle has already been used for an open file. A failed open must leave it at
  // kInvalidFileHandle, so that a caller cannot go on to read or close a stale one.
  EXPECT_EQ(platform::OpenVersionFile(tree.Path("missing.dll"), handle, size),
            VersionLoadResult::kCannotOpen);
  EXPECT_EQ(handle, platform::kInvalidFileHandle);
  // Only kLoaded is ruled out, since a directory may either fail to open or open and prove no
  // ordinary file.
  EXPECT_NE(platform::OpenVersionFile(tree.Dir("folder.dll"), handle, size),
            VersionLoadResult::kLoaded);
  EXPECT_EQ(handle, platform::kInvalidFileHandle);
}

#ifndef _WIN32
// Nothing ever opens this FIFO for writing, so an open that waited for a writer would hang the
// test here instead of failing it.
TEST(OpenVersionFile, AFifoWithAnExecutableNameIsNotWaitedFor) {
  const TempTree tree;
  const std::string fifo = tree.Path("pipe.dll");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  platform::FileHandle handle = platform::kInvalidFileHandle;
  std::uint64_t size = 0;
  EXPECT_EQ(platform::OpenVersionFile(fifo, handle, size), VersionLoadResult::kNoResource);
  EXPECT_EQ(handle, platform::kInvalidFileHandle);
}
#endif

// The system's own kernel32.dll has a version resource on Windows and under
// Wine; Linux has no version API, so nothing is found there.
TEST(SystemVersionApi, ReadsAndQueriesASystemDll) {
  const std::string system32 = platform::GetSystemDir() + "\\system32";
  const std::string dll = system32 + "\\kernel32.dll";
  // The block starts with bytes in it so that the check for an empty one proves that the call
  // cleared it.
  std::vector<std::uint8_t> block = {1, 2, 3};
  if (!platform::HasSystemVersionApi()) {
    EXPECT_EQ(platform::SystemLoadVersionBlock(dll, block), VersionLoadResult::kNoResource);
    EXPECT_TRUE(block.empty());
    return;
  }
  ASSERT_EQ(platform::SystemLoadVersionBlock(dll, block), VersionLoadResult::kLoaded);
  std::span<const std::uint8_t> value;
  std::uint32_t length = 0;
  ASSERT_TRUE(platform::SystemQueryVersionValue(block, "\\", value, length));
  // The value runs on to the end of the block, so its size is only bounded from below, while the
  // length must be exactly that of VS_FIXEDFILEINFO: 13 fields of 4 bytes, 52 in all.
  ASSERT_GE(value.size(), 52u);
  EXPECT_EQ(length, 52u);
  std::uint32_t signature = 0;
  // Copied out because a span of bytes promises no alignment for a 32-bit read.
  std::memcpy(&signature, value.data(), sizeof signature);
  EXPECT_EQ(signature, 0xFEEF04BDu);

  ASSERT_TRUE(platform::SystemQueryVersionValue(block, "\\VarFileInfo\\Translation", value, length));
  // The length counts bytes here. These two checks together keep value[0] to value[3], one whole
  // translation entry, inside the block.
  ASSERT_GE(length, 4u);
  ASSERT_LE(length, value.size());
  char key[16];
  // The first entry names the string table: its two little-endian words are printed high byte
  // first, as in "040904b0" for 09 04 b0 04.
  std::snprintf(key, sizeof key, "%02x%02x%02x%02x", value[1], value[0], value[3], value[2]);
  std::string text;
  EXPECT_TRUE(platform::SystemQueryVersionText(
      block, std::string("\\StringFileInfo\\") + key + "\\FileVersion", text));
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.find('\0'), std::string::npos);

  // A query that finds nothing must leave the caller's text as it was.
  text = "unchanged";
  EXPECT_FALSE(platform::SystemQueryVersionText(block, "\\StringFileInfo\\00000000\\None", text));
  EXPECT_EQ(text, "unchanged");
  EXPECT_FALSE(platform::SystemQueryVersionValue({}, "\\", value, length));
  // A missing file counts as having no resource here, unlike in OpenVersionFile, which answers
  // kCannotOpen. The block still holds kernel32's data before the call and must come back empty.
  EXPECT_EQ(platform::SystemLoadVersionBlock(system32 + "\\missing.dll", block),
            VersionLoadResult::kNoResource);
  EXPECT_TRUE(block.empty());
}

// The English check is a prefix test, as rfind from position 0 can match only at the start; the
// other two accept the name anywhere in the text.
TEST(LanguageName, NamesKnownLanguagesInEnglish) {
  // Windows says "English (United States)", Wine "English"; ICU as Windows.
  EXPECT_EQ(platform::LanguageName(0x0409).rfind("English", 0), 0u);
  EXPECT_NE(platform::LanguageName(0x0415).find("Polish"), std::string::npos);
  EXPECT_NE(platform::LanguageName(0x0407).find("German"), std::string::npos);
}

}  // namespace
