#pragma once
// The shared vocabulary of the checksum and digest functions.
#include <cstddef>
#include <cstdint>
#include <string>

// Called after each block with the percentage done (rounded) and the block
// number counted from 1; returning false asks the calculation to stop.
using THashProgressFunc = bool (*)(std::int32_t percent, std::int32_t block);

// Read blocks: the CRC32 functions read 100 KiB at a time, the digests 63 KiB.
inline constexpr std::size_t CRC32_BUFFER_SIZE = 102400;
inline constexpr std::size_t DIGEST_BUFFER_SIZE = 64512;

struct THashResultRec {
  std::string HashUpper;        // hexadecimal digest, upper-case digits
  std::string HashLower;        // the same, lower-case digits
  std::int64_t StreamSize = 0;  // bytes covered from the start position
  std::uint32_t ElapsedMs = 0;  // time taken
  float SpeedMBps = 0;          // throughput in MiB per second
};
