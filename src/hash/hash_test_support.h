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

// A stream over bytes in memory that records the bytes each read delivered.
// Its reported size can be made wrong as a file's can: ClaimedSize larger than
// the data is a file that shrank after its size was taken, smaller one that
// grew, and with EndUnknown the seek to the end fails, as on kernel files.
// From FailAt on, every read fails with FailReason.
class TMemoryStream : public TM_Stream {
 public:
  explicit TMemoryStream(std::string data)
      : Data(std::move(data)), ClaimedSize(static_cast<std::int64_t>(Data.size())) {}

  const char* ClassName() const override { return "TMemoryStream"; }

  using TM_Stream::Seek;
  std::int64_t Seek(std::int64_t offset, std::uint16_t origin) override {
    if (origin == soEnd && EndUnknown) return -1;
    const std::int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? pos_ : ClaimedSize;
    if (base + offset < 0) return -1;
    pos_ = base + offset;
    return pos_;
  }
  std::int32_t Read(void* buffer, std::int32_t count) override {
    if (FailAt >= 0 && pos_ >= FailAt) {
      Reads.push_back(0);
      failed_ = true;
      return 0;
    }
    failed_ = false;
    const std::int64_t left = static_cast<std::int64_t>(Data.size()) - pos_;
    const std::int32_t n = left <= 0 ? 0 : count < left ? count : static_cast<std::int32_t>(left);
    if (n > 0) std::memcpy(buffer, Data.data() + pos_, static_cast<std::size_t>(n));
    pos_ += n;
    Reads.push_back(n);
    return n;
  }
  std::string LastReadError() const override { return failed_ ? FailReason : std::string(); }

  std::string Data;
  std::int64_t ClaimedSize;
  bool EndUnknown = false;
  std::int64_t FailAt = -1;
  std::string FailReason = "Input/output error";
  std::vector<std::int32_t> Reads;  // bytes delivered by each read

 private:
  std::int64_t pos_ = 0;
  bool failed_ = false;
};

// The ways a stream's reported size can be wrong, for tables of cases: each
// makes a stream over data report something else.
struct TSizeReport {
  const char* name;
  void (*apply)(TMemoryStream& stream);
};
inline const TSizeReport kWrongSizes[] = {
    {"as large as the data", [](TMemoryStream&) {}},
    {"0, as kernel files report", [](TMemoryStream& s) { s.ClaimedSize = 0; }},
    {"no end to seek to", [](TMemoryStream& s) { s.EndUnknown = true; }},
    {"smaller: grew after its size was taken",
     [](TMemoryStream& s) { s.ClaimedSize = static_cast<std::int64_t>(s.Data.size()) / 3; }},
    {"larger: shrank after its size was taken",
     [](TMemoryStream& s) { s.ClaimedSize = static_cast<std::int64_t>(s.Data.size()) * 2 + 10; }},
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
