/*
 * Checks the stream form against known CRC-32 values and then against itself: a checksum of the
 * expected bytes, taken from a plain stream, is the reference for stopped, misreported and
 * changing input. TMemoryStream logs the size of each read and TProgressLog each callback, so the
 * tests also fix the block boundaries and percentages. The file tests work on real files in a
 * temporary tree.
 */
#include "hash/crc32.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "hash/file_stream.h"
#include "hash/hash_test_support.h"
#include "hash/stream_errors.h"
#include "platform/temp_tree_for_tests.h"

namespace {

using hash_test::PatternBytes;
using hash_test::TMemoryStream;
using hash_test::TProgressLog;

TEST(GetStreamCrc32, PublishedCheckValues) {
  const struct {
    std::string data;
    std::uint32_t crc;
  } cases[] = {
      {"", 0x00000000},
      {"a", 0xE8B7BE43},
      {"123456789", 0xCBF43926},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339},
      {std::string(32, '\0'), 0x190A55AD},
      {std::string(32, '\xFF'), 0xFF6CAB0B},
  };
  for (const auto& c : cases) {
    TMemoryStream stream(c.data);
    EXPECT_EQ(GetStreamCrc32(stream, 0), c.crc) << '"' << c.data << '"';
  }
}

TEST(GetStreamCrc32, StartsAtTheGivenPosition) {
  TMemoryStream stream("skip me:123456789");
  // "skip me:" is eight characters long, so position 8 leaves just "123456789" and its known
  // value.
  EXPECT_EQ(GetStreamCrc32(stream, 8), 0xCBF43926u);
}

TEST(GetStreamCrc32, ReadsInBlocksOf100KiBAndReportsEachBlock) {
  const struct {
    std::size_t size;
    std::vector<std::int32_t> reads;
    // Pairs of percentage and block number, counted from 1. For 250000 bytes, 102400 read is 40.96
    // %, rounded to 41, and 204800 is 81.92 %, rounded to 82. For 102401 bytes the first block
    // already rounds to 100, so 100 appears twice.
    std::vector<std::pair<std::int32_t, std::int32_t>> progress;
  } cases[] = {
      // Each ends with the read that finds no more data.
      {0, {0}, {}},
      {102400, {102400, 0}, {{100, 1}}},
      {102401, {102400, 1, 0}, {{100, 1}, {100, 2}}},
      {250000, {102400, 102400, 45200, 0}, {{41, 1}, {82, 2}, {100, 3}}},
  };
  for (const auto& c : cases) {
    TMemoryStream whole(PatternBytes(c.size));
    const std::uint32_t expected = GetStreamCrc32(whole, 0);
    TMemoryStream stream(PatternBytes(c.size));
    EXPECT_EQ(GetStreamCrc32(stream, 0, TProgressLog::Start(false)), expected);
    EXPECT_EQ(stream.Reads, c.reads) << c.size;
    EXPECT_EQ(TProgressLog::Calls, c.progress) << c.size;
  }
}

TEST(GetStreamCrc32, AStopAtOnceGivesTheChecksumOfTheFirstBlock) {
  const std::string data = PatternBytes(300000);
  TMemoryStream first(data.substr(0, 102400));
  const std::uint32_t firstBlock = GetStreamCrc32(first, 0);
  TMemoryStream stream(data);
  // The loop consumes a block before it calls back, so a stop at the first call still counts those
  // 102400 bytes, and no second read follows.
  EXPECT_EQ(GetStreamCrc32(stream, 0, TProgressLog::Start(true)), firstBlock);
  EXPECT_EQ(stream.Reads.size(), 1u);
  EXPECT_EQ(TProgressLog::Calls.size(), 1u);
}

TEST(GetStreamCrc32, TheChecksumIsOfTheDataWhateverSizeIsReported) {
  const std::string data = PatternBytes(250000);
  TMemoryStream whole(data);
  const std::uint32_t expected = GetStreamCrc32(whole, 0);
  // The number of callbacks follows the data and not the reported size: 250000 bytes are blocks of
  // 102400, 102400 and 45200, hence three calls in each case.
  for (const hash_test::TSizeReport& report : hash_test::kWrongSizes) {
    TMemoryStream stream(data);
    report.apply(stream);
    EXPECT_EQ(GetStreamCrc32(stream, 0, TProgressLog::Start(false)), expected) << report.name;
    // Percentages of the size reported, never beyond 100.
    EXPECT_EQ(TProgressLog::Calls.size(), 3u) << report.name;
    for (const auto& [percent, block] : TProgressLog::Calls) EXPECT_LE(percent, 100) << report.name;
  }
}

TEST(GetStreamCrc32, AFailedReadIsAnErrorWithTheSystemsReason) {
  TMemoryStream stream(PatternBytes(300000));
  // Inside the second block, so one block has already gone into the CRC when the error comes; that
  // partial value must not be returned.
  stream.FailAt = 150000;
  try {
    GetStreamCrc32(stream, 0);
    FAIL() << "no error";
  } catch (const EStreamError& e) {
    EXPECT_EQ(e.Message(), "Stream read error");
    EXPECT_EQ(e.Reason(), "Input/output error");
  }
}

TEST(GetFileCrc32, ChecksumOfAFile) {
  TempTree dir;
  EXPECT_EQ(GetFileCrc32(dir.File("check.txt", "123456789")), 0xCBF43926u);
  EXPECT_EQ(GetFileCrc32(dir.File("empty", "")), 0u);
}

TEST(GetFileCrc32, ErrorsAreZeroWhenIgnoredAndAPlainExceptionOtherwise) {
  TempTree dir;
  const std::string missing = dir.Path("missing.bin");
  EXPECT_EQ(GetFileCrc32(missing, nullptr, true), 0u);
  try {
    GetFileCrc32(missing, nullptr, false);
    FAIL() << "no exception";
  } catch (const EStreamError&) {
    FAIL() << "the stream error itself passed";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.ClassName(), "Exception");
    EXPECT_EQ(e.Message(), "Unable to open file \"" + missing + "\"");
  }
}

// A second handle changes the file after the first block was read: the
// checksum is that of the bytes read, as other checksum tools give it.
TEST(GetFileCrc32, AFileThatChangesWhileReadHasTheChecksumOfWhatWasRead) {
  TempTree dir;
  const std::string data = PatternBytes(500000);
  const std::string name = dir.File("changing.bin", data);
  // Static, so that the callback below can reach both without capturing anything.
  static TM_FileStream* changer = nullptr;
  static std::int64_t newSize = 0;
  TM_FileStream writer(name, fmOpenReadWrite | fmShareDenyNone);
  changer = &writer;
  const THashProgressFunc change = [](std::int32_t, std::int32_t block) {
    // Changes the file once, when its first 102400 bytes have been read. Both new sizes are larger
    // than that, so the bytes already read also begin the changed file, and the checksum expected
    // is that of its whole new content.
    if (block == 1) changer->SetSize(newSize);
    return true;
  };
  // Grown first: cutting the zeros off again gives back the data.
  for (const std::int64_t size : {std::int64_t{700000}, std::int64_t{150000}}) {
    // Back to the starting length for each round: the first leaves 700000 bytes, whose last 200000
    // are cut off here.
    writer.SetSize(std::int64_t{500000});
    newSize = size;
    // Growing by SetSize adds zeros after the data.
    std::string now = data.substr(0, static_cast<std::size_t>(std::min<std::int64_t>(size, 500000)));
    // For 700000 this appends 200000 zeros to the data; for 150000 the text already has that
    // length and nothing changes.
    now.resize(static_cast<std::size_t>(size), '\0');
    TMemoryStream expected(now);
    EXPECT_EQ(GetFileCrc32(name, change, false), GetStreamCrc32(expected, 0)) << size;
  }
}

}  // namespace
