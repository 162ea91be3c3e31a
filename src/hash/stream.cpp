/*
 * Gives the base stream its behaviour by building position and size queries on the 64-bit Seek.
 * The two Seek forms call each other, so a derived class needs to override just one; a flag set by
 * the 32-bit form ends the loop when neither is overridden. Sizes go one way, from the wide form
 * to the narrow one.
 */
#include "hash/stream.h"

#include <limits>
#include <string>

#include "hash/stream_errors.h"

namespace {

bool FitsInt32(std::int64_t value) {
  return value >= std::numeric_limits<std::int32_t>::min() &&
         value <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

void TM_Stream::InvalidSeekError() {
  throw EStreamError(std::string("Invalid stream operation ") + ClassName() + ".Seek");
}

std::int64_t TM_Stream::GetPosition() { return Seek(std::int64_t{0}, soCurrent); }

void TM_Stream::SetPosition(std::int64_t pos) { Seek(pos, soBeginning); }

std::int64_t TM_Stream::GetSize() {
  // The position has to be taken first, as the seek to the end loses it.
  const std::int64_t pos = Seek(std::int64_t{0}, soCurrent);
  const std::int64_t size = Seek(std::int64_t{0}, soEnd);
  Seek(pos, soBeginning);
  return size;
}

void TM_Stream::SetSize64(std::int64_t newSize) { SetSize(newSize); }

void TM_Stream::SetSize(std::int32_t) {
  throw EStreamError(std::string(ClassName()) + ".SetSize not implemented");
}

void TM_Stream::SetSize(std::int64_t newSize) {
  // Checked before narrowing, which would turn a size of 2^32 + 4 into 4.
  if (!FitsInt32(newSize)) throw ERangeError("Range error");
  SetSize(static_cast<std::int32_t>(newSize));
}

std::int32_t TM_Stream::Read(void*, std::int32_t) {
  throw EStreamError(std::string("Reading from ") + ClassName() + " is not supported");
}

std::int32_t TM_Stream::Write(const void*, std::int32_t) {
  throw EStreamError(std::string("Writing to ") + ClassName() + " is not supported");
}

std::int32_t TM_Stream::Seek(std::int32_t offset, std::uint16_t origin) {
  if (tryingWideSeek_) {
    // The base 64-bit Seek came back here: neither form is overridden.
    tryingWideSeek_ = false;
    throw EStreamError(std::string(ClassName()) + ".Seek not implemented");
  }
  // Set before the virtual call, because the base 64-bit Seek re-enters this function.
  tryingWideSeek_ = true;
  std::int64_t pos;
  try {
    pos = Seek(static_cast<std::int64_t>(offset), origin);
  } catch (...) {
    // A derived Seek may throw for its own reasons; a flag left set would make the next 32-bit
    // call report "not implemented".
    tryingWideSeek_ = false;
    throw;
  }
  tryingWideSeek_ = false;
  // A wide override can reach 2147483648, one more than the result can hold; the stream has
  // already moved by then.
  if (!FitsInt32(pos)) throw ERangeError("Range error");
  return static_cast<std::int32_t>(pos);
}

std::int64_t TM_Stream::Seek(std::int64_t offset, std::uint16_t origin) {
  if (!FitsInt32(offset)) throw ERangeError("Range error");
  return Seek(static_cast<std::int32_t>(offset), origin);
}
