/*
 * Checks the checksum against a known value, for empty input, and for the same data fed whole and
 * in pieces.
 */
#include "platform/crc32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Crc32Update, CheckValueAndEmptyInput) {
  EXPECT_EQ(platform::Crc32Update(0, "123456789", 9), 0xCBF43926u);
  EXPECT_EQ(platform::Crc32Update(0, "", 0), 0u);
  EXPECT_EQ(platform::Crc32Update(0xCBF43926u, "", 0), 0xCBF43926u) << "no data changes nothing";
}

TEST(Crc32Update, UpdatesChainAcrossAnySplit) {
  std::string data(5000, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 131 + 7) % 251);
  const std::uint32_t whole = platform::Crc32Update(0, data.data(), data.size());
  for (const std::size_t split :
       {std::size_t{1}, std::size_t{3}, std::size_t{64}, std::size_t{4095}}) {
    std::uint32_t crc = 0;
    for (std::size_t at = 0; at < data.size(); at += split) {
      // The last piece may be shorter: 5000 bytes in pieces of 4095 are fed as 4095 and 905, and
      // the second call continues from the first one's result.
      const std::size_t n = std::min(split, data.size() - at);
      crc = platform::Crc32Update(crc, data.data() + at, n);
    }
    EXPECT_EQ(crc, whole) << "pieces of " << split;
  }
}

}  // namespace
