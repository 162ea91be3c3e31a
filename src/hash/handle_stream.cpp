/*
 * Carries out the stream operations on Handle_ through the platform's file calls, turning a failed
 * transfer into a count of 0.
 */
#include "hash/handle_stream.h"

#include <string>

#include "hash/stream_errors.h"

void TM_HandleStream::SetSize(std::int32_t newSize) { SetSize(static_cast<std::int64_t>(newSize)); }

// The seek comes first because FileSetEnd takes no size and cuts at the current position, which
// stays at newSize afterwards.
void TM_HandleStream::SetSize(std::int64_t newSize) {
  if (Seek(newSize, soBeginning) != newSize || !platform::FileSetEnd(Handle_))
    throw EStreamError(std::string("Unable to set the size of ") + ClassName());
}

std::int32_t TM_HandleStream::Read(void* buffer, std::int32_t count) {
  // Cleared first, so that a 0 at the end of the data leaves no reason behind from an earlier
  // failure.
  readError_.clear();
  if (count <= 0) return 0;
  const std::int64_t done =
      platform::FileRead(Handle_, buffer, static_cast<std::size_t>(count), &readError_);
  return done < 0 ? 0 : static_cast<std::int32_t>(done);
}

std::int32_t TM_HandleStream::Write(const void* buffer, std::int32_t count) {
  if (count <= 0) return 0;
  const std::int64_t done = platform::FileWrite(Handle_, buffer, static_cast<std::size_t>(count));
  return done < 0 ? 0 : static_cast<std::int32_t>(done);
}

std::int64_t TM_HandleStream::Seek(std::int64_t offset, std::uint16_t origin) {
  return platform::FileSeek(Handle_, offset, origin);
}
