#pragma once
// Fixtures for the hashing tests: deterministic data, a stream over bytes in
// memory and a recorder of progress calls.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "hash/hash_types.h"
#include "hash/stream.h"

namespace hash_test {

// Deterministic bytes of every value, so that misplaced or repeated blocks
// change the checksum.
inline std::string PatternBytes(std::size_t size) {
  std::string data(size, '\0');
  std::uint32_t x = 0x12345678;
  for (auto& c : data) {
    x = x * 1664525u + 1013904223u;
    c = static_cast<char>(x >> 24);
  }
  return data;
}

// A stream over bytes in memory that records the bytes each read delivered. With
// ClaimedSize larger than the data it behaves like a file that shrank after
// its size was taken: reads stop delivering before the claimed end.
class TMemoryStream : public TM_Stream {
 public:
  explicit TMemoryStream(std::string data) : Data(std::move(data)), ClaimedSize(Data.size()) {}

  const char* ClassName() const override { return "TMemoryStream"; }

  using TM_Stream::Seek;
  std::int64_t Seek(std::int64_t offset, std::uint16_t origin) override {
    const std::int64_t base = origin == soBeginning ? 0
                              : origin == soCurrent ? pos_
                                                    : static_cast<std::int64_t>(ClaimedSize);
    if (base + offset < 0) return -1;
    pos_ = base + offset;
    return pos_;
  }
  std::int32_t Read(void* buffer, std::int32_t count) override {
    const std::int64_t left = static_cast<std::int64_t>(Data.size()) - pos_;
    const std::int32_t n = left <= 0 ? 0 : count < left ? count : static_cast<std::int32_t>(left);
    if (n > 0) std::memcpy(buffer, Data.data() + pos_, static_cast<std::size_t>(n));
    pos_ += n;
    Reads.push_back(n);
    return n;
  }

  std::string Data;
  std::size_t ClaimedSize;
  std::vector<std::int32_t> Reads;  // bytes delivered by each read

 private:
  std::int64_t pos_ = 0;
};

// Records every progress call; Stop makes the callback ask to stop.
struct TProgressLog {
  static inline std::vector<std::pair<std::int32_t, std::int32_t>> Calls;  // (percent, block)
  static inline bool Stop = false;
  static bool Record(std::int32_t percent, std::int32_t block) {
    Calls.emplace_back(percent, block);
    return !Stop;
  }
  static THashProgressFunc Start(bool stop) {
    Calls.clear();
    Stop = stop;
    return &Record;
  }
};

}  // namespace hash_test
