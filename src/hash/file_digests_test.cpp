/*
 * Runs GetFileDigests over temporary files, kernel files, directories and devices, and checks its
 * values, Ok flags and reasons. Expected values come from the single-algorithm functions, from
 * known digests or, for the side-by-side pass, from the one-thread pass over the same file.
 * Failures are read from the returned struct, because GetFileDigests catches the stream errors
 * that GetFileMd5 lets through. Some cases depend on how a system shares files or names its
 * errors, so they are built only for that platform.
 */
#include "hash/file_digests.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "hash/crc32.h"
#include "hash/digests.h"
#include "hash/file_stream.h"
#include "hash/hash_test_support.h"
#include "hash/stream_errors.h"
#include "platform/file_io.h"
#include "platform/temp_tree_for_tests.h"

namespace {

using hash_test::PatternBytes;

// The sizes cover a single byte, exactly one digest block of 64512, and data that ends in a
// partial block: 3 MiB + 7 is 48 full blocks and 49159 bytes.
TEST(GetFileDigests, OnePassGivesWhatTheSeparateFunctionsGive) {
  TempTree dir;
  for (const std::size_t size : {std::size_t{1}, std::size_t{64512}, std::size_t{102401},
                                 std::size_t{3 * 1024 * 1024 + 7}}) {
    const std::string name = dir.File("data-" + std::to_string(size), PatternBytes(size));
    THashResultRec md5, sha1, sha256;
    ASSERT_TRUE(GetFileMd5(name, md5));
    ASSERT_TRUE(GetFileSha1(name, sha1));
    ASSERT_TRUE(GetFileSha256(name, sha256));
    const TFileDigests all = GetFileDigests(name, true, true, true, true);
    EXPECT_TRUE(all.Crc32Ok && all.Md5Ok && all.Sha1Ok && all.Sha256Ok) << size;
    EXPECT_EQ(all.Crc32, GetFileCrc32(name));
    EXPECT_EQ(all.Md5, md5.HashUpper);
    EXPECT_EQ(all.Sha1, sha1.HashUpper);
    EXPECT_EQ(all.Sha256, sha256.HashUpper);
    // With no digest requested the pass reads in blocks of CRC32_BUFFER_SIZE instead of
    // DIGEST_BUFFER_SIZE, so this also shows that the checksum does not depend on how the data is
    // cut.
    const TFileDigests crcOnly = GetFileDigests(name, true, false, false, false);
    EXPECT_TRUE(crcOnly.Crc32Ok);
    EXPECT_EQ(crcOnly.Crc32, all.Crc32);
    EXPECT_FALSE(crcOnly.Md5Ok || crcOnly.Sha1Ok || crcOnly.Sha256Ok);
    EXPECT_EQ(crcOnly.Md5 + crcOnly.Sha1 + crcOnly.Sha256, "");
  }
}

// No block is ever fed here, yet each digest is still finished. The CRC of 0 equals the field's
// default, so only Crc32Ok tells it from a failure.
TEST(GetFileDigests, AnEmptyFileHasRealValues) {
  TempTree dir;
  const TFileDigests d = GetFileDigests(dir.File("empty", ""), true, true, true, true);
  EXPECT_TRUE(d.Crc32Ok);
  EXPECT_EQ(d.Crc32, 0u);
  EXPECT_TRUE(d.Md5Ok);
  EXPECT_EQ(d.Md5, "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(d.Sha1, "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
  EXPECT_EQ(d.Sha256, "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855");
}

TEST(GetFileDigests, WhatCannotBeReadAsAnOrdinaryFileFailsEveryValue) {
  TempTree dir;
  std::filesystem::create_directory(dir.Path("subdir"));
  std::vector<std::string> names = {dir.Path("missing"), dir.Path("subdir"), ""};
#ifdef __linux__
  // Devices: one that is empty and one that never ends.
  names.push_back("/dev/null");
  // A pass that began reading this would not come to an end, so it has to be refused by its kind,
  // not by a failed read.
  names.push_back("/dev/zero");
#endif
  for (const auto& name : names) {
    const TFileDigests d = GetFileDigests(name, true, true, true, true);
    EXPECT_FALSE(d.Crc32Ok || d.Md5Ok || d.Sha1Ok || d.Sha256Ok) << name;
    EXPECT_EQ(d.Md5 + d.Sha1 + d.Sha256, "") << name;
    // A plain 0 comes back here, the same number an empty file gives; GetFileDigests has the Ok
    // flag to tell them apart.
    EXPECT_EQ(GetFileCrc32(name, nullptr, true), 0u) << name;
  }
}

// The reason each failed value gives: the system's words, or, for what is no
// ordinary file, the platform's.
TEST(GetFileDigests, EveryFailedValueSaysWhy) {
  TempTree dir;
  std::filesystem::create_directory(dir.Path("subdir"));
  const struct {
    std::string name;
    std::string reason;  // empty: whatever the system says, but something
  } cases[] = {
      {dir.Path("subdir"), platform::kNotRegularFileReason},
      {dir.Path("missing"), ""},
#ifdef __linux__
      {dir.Path("missing-too"), "No such file or directory"},
      {"/dev/null", platform::kNotRegularFileReason},
      {dir.File("file") + "/below", "Not a directory"},
#endif
  };
  for (const auto& c : cases) {
    const TFileDigests d = GetFileDigests(c.name, true, true, true, true);
    EXPECT_FALSE(d.Crc32Reason.empty()) << c.name;
    // A case with no fixed wording only needs some reason, since the text for a missing file
    // differs between systems.
    if (!c.reason.empty()) {
      EXPECT_EQ(d.Crc32Reason, c.reason) << c.name;
    }
    // One error ends the whole pass, and its reason is copied to each requested value, so the four
    // texts must be equal.
    EXPECT_EQ(d.Md5Reason, d.Crc32Reason) << c.name;
    EXPECT_EQ(d.Sha1Reason, d.Crc32Reason) << c.name;
    EXPECT_EQ(d.Sha256Reason, d.Crc32Reason) << c.name;
    // Values not asked for have no reason.
    const TFileDigests one = GetFileDigests(c.name, false, false, true, false);
    EXPECT_EQ(one.Crc32Reason + one.Md5Reason + one.Sha256Reason, "") << c.name;
    EXPECT_EQ(one.Sha1Reason, d.Crc32Reason) << c.name;
  }
  const TFileDigests fine = GetFileDigests(dir.File("fine", "abc"), true, true, true, true);
  EXPECT_EQ(fine.Crc32Reason + fine.Md5Reason + fine.Sha1Reason + fine.Sha256Reason, "");
}

TEST(GetFileDigests, AFileWithoutReadPermissionSaysSo) {
  TempTree dir;
  const std::string name = dir.File("secret", "abc");
  std::filesystem::permissions(name, std::filesystem::perms::none);
  // Tries a real open instead of looking at the permission bits, which do not bind a privileged
  // user.
  if (std::ifstream(std::filesystem::u8path(name)).is_open())
    GTEST_SKIP() << "this user reads every file (root, or a system without such permissions)";
  // MD5 and SHA-1 are left out, so only the two requested values carry the reason.
  const TFileDigests d = GetFileDigests(name, true, false, false, true);
  EXPECT_FALSE(d.Crc32Ok || d.Sha256Ok);
  EXPECT_EQ(d.Crc32Reason, "Permission denied");
  EXPECT_EQ(d.Sha256Reason, "Permission denied");
}

#ifdef __linux__
// Kernel files report a size of 0 (/proc) or 4096 (/sys) whatever they hold,
// and /proc ones cannot seek to their end: each is read to its end, on both
// passes. Files whose content does not change between two reads.
TEST(GetFileDigests, KernelFilesAreReadToTheEndOfTheirData) {
  for (const char* name : {"/proc/version", "/proc/self/cmdline", "/sys/devices/system/cpu/online"}) {
    std::ifstream in(name, std::ios::binary);
    // A system or container may lack one of these files; the others are still tested.
    if (!in) continue;
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Without this, a reference read that got nothing would be compared as if it were the file's
    // data.
    ASSERT_FALSE(data.empty()) << name;
    hash_test::TMemoryStream stream(data);
    THashResultRec expected;
    ASSERT_TRUE(GetStreamSha256(stream, expected, 0));
    TDigestPassOptions sideBySide;
    sideBySide.SideBySide = true;
    // Two digests are requested, enough for threads of their own, but the reported size of 0 or
    // 4096 is below kSideBySideMinSize. Both passes therefore read on the calling thread.
    for (const TDigestPassOptions& pass : {TDigestPassOptions{}, sideBySide}) {
      const TFileDigests d = GetFileDigests(name, true, true, false, true, pass);
      EXPECT_TRUE(d.Crc32Ok && d.Md5Ok && d.Sha256Ok) << name << ": " << d.Crc32Reason;
      EXPECT_EQ(d.Sha256, expected.HashUpper) << name;
    }
  }
}
#endif

// The other stream holds write access as well and denies nothing. The hashing stream must also
// deny nothing, or a system that enforces sharing would refuse it while a writer has the file
// open.
TEST(GetFileDigests, AFileOpenedForReadingByOthersIsStillRead) {
  TempTree dir;
  const std::string name = dir.File("busy.txt", "123456789");
  TM_FileStream other(name, fmOpenReadWrite | fmShareDenyNone);
  const TFileDigests d = GetFileDigests(name, true, false, false, false);
  EXPECT_TRUE(d.Crc32Ok);
  // The well-known CRC-32 check value of the text "123456789".
  EXPECT_EQ(d.Crc32, 0xCBF43926u);
}

#ifdef _WIN32
// The holder's share mode makes Windows refuse a second open. GetFileDigests turns that into false
// flags, while GetFileMd5 passes the EFOpenError on.
TEST(GetFileDigests, AFileHeldExclusivelyFails) {
  TempTree dir;
  const std::string name = dir.File("locked.txt", "123456789");
  TM_FileStream holder(name, fmOpenRead | fmShareExclusive);
  const TFileDigests d = GetFileDigests(name, true, true, false, false);
  EXPECT_FALSE(d.Crc32Ok || d.Md5Ok);
  EXPECT_EQ(GetFileCrc32(name, nullptr, true), 0u);
  THashResultRec result;
  EXPECT_THROW(GetFileMd5(name, result), EFOpenError);
}
#endif

// With all four flags false the function returns its default result before it creates a stream, so
// the name need not exist.
TEST(GetFileDigests, NothingRequestedOpensNothing) {
  const TFileDigests d = GetFileDigests("no such file, never opened", false, false, false, false);
  EXPECT_FALSE(d.Crc32Ok || d.Md5Ok || d.Sha1Ok || d.Sha256Ok);
}

}  // namespace

namespace {

// Side by side, each digest on its own thread, the values are those of the
// one-thread pass, with or without the CRC beside them.
TEST(GetFileDigests, SideBySideGivesTheSameValues) {
  TempTree dir;
  // 4194304 + 12345 bytes, since a smaller file would quietly take the one-thread path and the
  // comparison would prove nothing. The last of its 66 blocks is a partial one of 13369 bytes.
  const std::string name =
      dir.File("large", hash_test::PatternBytes(static_cast<std::size_t>(kSideBySideMinSize) + 12345));
  TDigestPassOptions sideBySide;
  sideBySide.SideBySide = true;
  // Without the CRC the reading thread has no consumer of its own and only the helper threads
  // receive the blocks; Crc32 then stays 0 in both results.
  for (const bool crc : {true, false}) {
    const TFileDigests one = GetFileDigests(name, crc, true, true, true);
    const TFileDigests two = GetFileDigests(name, crc, true, true, true, sideBySide);
    EXPECT_TRUE(two.Md5Ok && two.Sha1Ok && two.Sha256Ok);
    EXPECT_EQ(two.Crc32Ok, crc);
    EXPECT_EQ(two.Crc32, one.Crc32);
    EXPECT_EQ(two.Md5, one.Md5);
    EXPECT_EQ(two.Sha1, one.Sha1);
    EXPECT_EQ(two.Sha256, one.Sha256);
  }
}

}  // namespace
