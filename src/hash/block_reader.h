#pragma once
// The reading loop shared by every checksum and digest: the stream from a
// start position to its end, block by block, each block handed to a consumer
// and reported to the progress callback.
#include <cstddef>
#include <cstdint>

#include "hash/hash_types.h"
#include "hash/progress.h"
#include "hash/stream.h"
#include "hash/stream_errors.h"

struct TBlockReadResult {
  std::int64_t Total = 0;  // stream size minus the start position
  bool Completed = false;  // false when the callback asked to stop
};

// Reads exactly the Total bytes measured at the start (a file that grows
// meanwhile is hashed as it was when the calculation began). A read that
// delivers nothing before then means the data is gone or unreadable: that
// raises EStreamError, so a partial checksum is never taken for the file's.
// The buffer lives on this function's stack; nothing is allocated per block.
template <std::size_t BlockSize, typename Consume>
TBlockReadResult ReadStreamBlocks(TM_Stream& stream, std::int64_t startPos,
                                  THashProgressFunc onProgress, Consume&& consume) {
  if (startPos < 0) stream.InvalidSeekError();
  TBlockReadResult result;
  const std::int64_t size = stream.GetSize();
  if (size < 0) throw EStreamError("Stream read error");
  result.Total = size - startPos;
  stream.SetPosition(startPos);
  std::uint8_t buffer[BlockSize];
  std::int32_t block = 0;
  std::int64_t done = 0;
  while (done < result.Total) {
    ++block;
    const std::int64_t left = result.Total - done;
    const std::int32_t wanted =
        static_cast<std::int32_t>(left < static_cast<std::int64_t>(BlockSize) ? left : BlockSize);
    const std::int32_t got = stream.Read(buffer, wanted);
    if (got <= 0) throw EStreamError("Stream read error");
    done += got;
    consume(buffer, static_cast<std::size_t>(got));
    if (onProgress != nullptr && !onProgress(RoundedPercentOf(done, result.Total), block))
      return result;
  }
  result.Completed = true;
  return result;
}
