/*
 * Checks the MD5, SHA-1 and SHA-256 functions for streams and files against published digests and
 * against one another. The stream tests read from a TMemoryStream, whose Reads log shows how the
 * data was fetched and whose reported size or reads can be made to go wrong. Tests of behaviour
 * common to the three algorithms loop over kAlgorithms. TProgressLog keeps its record in static
 * members, so a test that looks at Calls has to go through Start for each pass, which empties it.
 */
#include "hash/digests.h"

#include <gtest/gtest.h>

#include "hash/hash_test_support.h"
#include "hash/stream_errors.h"
#include "platform/temp_tree_for_tests.h"

namespace {

using hash_test::PatternBytes;
using hash_test::TMemoryStream;
using hash_test::TProgressLog;

using StreamDigest = bool (*)(TM_Stream&, THashResultRec&, std::int64_t, THashProgressFunc);
using FileDigest = bool (*)(const std::string&, THashResultRec&, THashProgressFunc);

// hexLength is two digits for each digest byte: 16 bytes of MD5 give 32, 20 of SHA-1 give 40 and
// 32 of SHA-256 give 64. A row added here runs through the tests that loop over the table.
const struct {
  const char* name;
  StreamDigest stream;
  FileDigest file;
  std::size_t hexLength;
} kAlgorithms[] = {
    {"MD5", &GetStreamMd5, &GetFileMd5, 32},
    {"SHA-1", &GetStreamSha1, &GetFileSha1, 40},
    {"SHA-256", &GetStreamSha256, &GetFileSha256, 64},
};

// 56 characters, or 448 bits. The padding byte and the 8-byte length that SHA-1 and SHA-256 append
// make 56 + 1 + 8 = 65 bytes, one more than a 64-byte block, so this short text needs a second
// block.
const std::string kAlphabet448 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";

// RFC 1321's test suite and the examples of FIPS 180-4.
TEST(GetStreamDigest, PublishedTestVectors) {
  const struct {
    StreamDigest digest;
    std::string input;
    const char* hex;
  } cases[] = {
      {&GetStreamMd5, "", "d41d8cd98f00b204e9800998ecf8427e"},
      {&GetStreamMd5, "a", "0cc175b9c0f1b6a831c399e269772661"},
      {&GetStreamMd5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {&GetStreamMd5, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {&GetStreamMd5, "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {&GetStreamMd5, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {&GetStreamMd5,
       "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {&GetStreamSha1, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {&GetStreamSha1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {&GetStreamSha1, kAlphabet448, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {&GetStreamSha1, std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      {&GetStreamSha256, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {&GetStreamSha256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {&GetStreamSha256, kAlphabet448,
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {&GetStreamSha256, std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    TMemoryStream stream(c.input);
    THashResultRec result;
    ASSERT_TRUE(c.digest(stream, result, 0, nullptr));
    // Only the first 60 characters label a failure, since two of the inputs are a million letters
    // long.
    EXPECT_EQ(result.HashLower, c.hex) << c.input.substr(0, 60);
    EXPECT_EQ(result.StreamSize, static_cast<std::int64_t>(c.input.size()));
  }
}

TEST(GetStreamDigest, UpperAndLowerTextsDifferOnlyInLetterCase) {
  TMemoryStream stream("abc");
  THashResultRec result;
  ASSERT_TRUE(GetStreamSha256(stream, result, 0, nullptr));
  EXPECT_EQ(result.HashUpper, "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
  EXPECT_EQ(result.HashLower, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// Ten bytes are skipped and the remaining 13 - 10 = 3 are "abc", so the digest is the one listed
// for "abc" above. StreamSize counts from the start position too.
TEST(GetStreamDigest, CoversTheStreamFromTheStartPosition) {
  TMemoryStream stream("0123456789abc");
  THashResultRec result;
  ASSERT_TRUE(GetStreamMd5(stream, result, 10, nullptr));
  EXPECT_EQ(result.HashLower, "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(result.StreamSize, 3);
}

// A block is 63 * 1024 = 64512 bytes. With 64513 bytes the first block is 99.998 percent of the
// data and already reports 100, so 100 can come twice and does not mark the last block. The final
// read of 0 bytes brings no progress call, which is why an empty stream reports nothing.
TEST(GetStreamDigest, ReadsInBlocksOf63KiBAndReportsEachBlock) {
  const struct {
    std::size_t size;
    std::vector<std::int32_t> reads;
    std::vector<std::pair<std::int32_t, std::int32_t>> progress;
  } cases[] = {
      // Each ends with the read that finds no more data.
      {0, {0}, {}},
      {64512, {64512, 0}, {{100, 1}}},
      {64513, {64512, 1, 0}, {{100, 1}, {100, 2}}},
      {129024 * 2, {64512, 64512, 64512, 64512, 0}, {{25, 1}, {50, 2}, {75, 3}, {100, 4}}},
  };
  for (const auto& algorithm : kAlgorithms) {
    for (const auto& c : cases) {
      TMemoryStream whole(PatternBytes(c.size));
      THashResultRec expected;
      ASSERT_TRUE(algorithm.stream(whole, expected, 0, nullptr));
      // A second stream, because Reads only grows: using the first again would mix the reads of
      // both passes.
      TMemoryStream stream(PatternBytes(c.size));
      THashResultRec result;
      ASSERT_TRUE(algorithm.stream(stream, result, 0, TProgressLog::Start(false)));
      EXPECT_EQ(result.HashUpper, expected.HashUpper);
      EXPECT_EQ(stream.Reads, c.reads) << algorithm.name << ' ' << c.size;
      EXPECT_EQ(TProgressLog::Calls, c.progress) << algorithm.name << ' ' << c.size;
    }
  }
}

// The callback refuses at the first block, when 64512 of 200000 bytes is 32.256 percent, reported
// as 32. StreamSize is then the reported 200000, not the 64512 bytes read.
TEST(GetStreamDigest, AStopAtOnceEndsAfterOneBlockWithoutADigest) {
  for (const auto& algorithm : kAlgorithms) {
    TMemoryStream stream(PatternBytes(200000));
    THashResultRec result;
    // Filled beforehand so that the empty text below shows that a stopped pass clears an earlier
    // result.
    result.HashUpper = "stale";
    EXPECT_FALSE(algorithm.stream(stream, result, 0, TProgressLog::Start(true)));
    EXPECT_EQ(TProgressLog::Calls, (std::vector<std::pair<std::int32_t, std::int32_t>>{{32, 1}}));
    EXPECT_EQ(stream.Reads.size(), 1u);
    EXPECT_EQ(result.StreamSize, 200000);
    EXPECT_EQ(result.HashUpper, "");
    EXPECT_EQ(result.HashLower, "");
  }
}

// The sizes reported are 140000, 0, none, 46666 and 280010, while the data ends at 140000 each
// time. The pass therefore has to go on until a read delivers nothing, whatever the size says.
TEST(GetStreamDigest, TheDigestIsOfTheDataWhateverSizeIsReported) {
  const std::string data = PatternBytes(140000);
  for (const auto& algorithm : kAlgorithms) {
    TMemoryStream whole(data);
    THashResultRec expected;
    ASSERT_TRUE(algorithm.stream(whole, expected, 0, nullptr));
    for (const hash_test::TSizeReport& report : hash_test::kWrongSizes) {
      TMemoryStream stream(data);
      report.apply(stream);
      THashResultRec result;
      ASSERT_TRUE(algorithm.stream(stream, result, 0, nullptr)) << report.name;
      EXPECT_EQ(result.HashUpper, expected.HashUpper) << algorithm.name << ", " << report.name;
      EXPECT_EQ(result.StreamSize, 140000) << algorithm.name << ", " << report.name;
    }
  }
}

TEST(GetStreamDigest, AFailedReadIsAnErrorWithTheSystemsReason) {
  for (const auto& algorithm : kAlgorithms) {
    TMemoryStream stream(PatternBytes(140000));
    // The stream compares FailAt with the position where a read starts. The reads at 0 and 64512
    // still succeed, and the one at 129024 fails.
    stream.FailAt = 70000;
    stream.FailReason = "Stale file handle";
    THashResultRec result;
    try {
      algorithm.stream(stream, result, 0, nullptr);
      // Records the failure and lets the loop go on to the next algorithm.
      ADD_FAILURE() << algorithm.name << ": no error";
    } catch (const EStreamError& e) {
      EXPECT_EQ(e.Reason(), "Stale file handle") << algorithm.name;
    }
  }
}

TEST(GetFileDigest, DigestsOfFilesMatchTheirStreams) {
  TempTree dir;
  const std::string data = PatternBytes(300001);
  const std::string name = dir.File("data.bin", data);
  const std::string empty = dir.File("empty", "");
  for (const auto& algorithm : kAlgorithms) {
    TMemoryStream stream(data);
    THashResultRec expected, result;
    ASSERT_TRUE(algorithm.stream(stream, expected, 0, nullptr));
    ASSERT_TRUE(algorithm.file(name, result, nullptr));
    EXPECT_EQ(result.HashUpper, expected.HashUpper) << algorithm.name;
    EXPECT_EQ(result.StreamSize, 300001);
    // The same result is used again, so the 300001 of the pass before must be replaced by 0.
    ASSERT_TRUE(algorithm.file(empty, result, nullptr));
    EXPECT_EQ(result.HashLower.size(), algorithm.hexLength);
    EXPECT_EQ(result.StreamSize, 0);
  }
}

TEST(GetFileDigest, AnUnopenableFileRaisesTheOpenError) {
  TempTree dir;
  const std::string missing = dir.Path("missing.bin");
  for (const auto& algorithm : kAlgorithms) {
    THashResultRec result;
    try {
      algorithm.file(missing, result, nullptr);
      // Unlike ADD_FAILURE, this leaves the test, so the algorithms after it are not tried.
      FAIL() << algorithm.name << ": no exception";
    } catch (const EFOpenError& e) {
      EXPECT_STREQ(e.ClassName(), "EFOpenError");
      EXPECT_EQ(e.Message(), "Unable to open file \"" + missing + "\"");
    }
  }
}

}  // namespace
