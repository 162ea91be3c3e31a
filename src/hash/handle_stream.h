#pragma once
// A stream over an operating-system file handle it does not own.
#include <string>

#include "hash/stream.h"
#include "platform/file_io.h"

class TM_HandleStream : public TM_Stream {
 public:
  explicit TM_HandleStream(platform::FileHandle handle) : Handle_(handle) {}

  const char* ClassName() const override { return "TM_HandleStream"; }
  platform::FileHandle Handle() const { return Handle_; }

  using TM_Stream::Seek;
  using TM_Stream::SetSize;
  // Passed on to the 64-bit form.
  void SetSize(std::int32_t newSize) override;
  // Moves to the new size and ends the file there; raises EStreamError when
  // the system refuses.
  void SetSize(std::int64_t newSize) override;
  // The bytes transferred; 0 when the system reports a failure, whose
  // reason LastReadError then gives.
  std::int32_t Read(void* buffer, std::int32_t count) override;
  std::string LastReadError() const override { return readError_; }
  std::int32_t Write(const void* buffer, std::int32_t count) override;
  // The new position, -1 on failure.
  std::int64_t Seek(std::int64_t offset, std::uint16_t origin) override;

 protected:
  platform::FileHandle Handle_;

 private:
  std::string readError_;  // of the last Read; empty when it did not fail
};
