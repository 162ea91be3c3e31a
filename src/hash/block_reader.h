#pragma once
// The reading loop shared by every checksum and digest: the stream from a
// start position to the end of its data, block by block, each block handed to
// a consumer and reported to the progress callback.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "hash/hash_types.h"
#include "hash/progress.h"
#include "hash/stream.h"
#include "hash/stream_errors.h"

// The next block of at most size bytes; 0 at the end of the data. A read
// the system refused raises EStreamError with its reason, so that a partial
// checksum is never taken for the file's.
inline std::size_t ReadNextBlock(TM_Stream& stream, std::uint8_t* buffer, std::size_t size) {
  const std::int32_t got = stream.Read(buffer, static_cast<std::int32_t>(size));
  if (got > 0) return static_cast<std::size_t>(got);
  std::string reason = stream.LastReadError();
  if (got < 0 || !reason.empty()) throw EStreamError("Stream read error", std::move(reason));
  return 0;
}

struct TBlockReadResult {
  std::int64_t Total = 0;  // the size the stream reported, minus the start position
  std::int64_t Done = 0;   // the bytes read
  bool Completed = false;  // false when the callback asked to stop
};

// Reads until a read finds no more data, however far that is from the size
// the stream reports: kernel files (/proc) report 0 or cannot seek to their
// end, and a file may grow or shrink while it is read; the result is that of
// the bytes read, as other checksum tools give it. The reported size only
// scales the percentages (at most 100). The buffer lives on this function's
// stack; nothing is allocated per block.
template <std::size_t BlockSize, typename Consume>
TBlockReadResult ReadStreamBlocks(TM_Stream& stream, std::int64_t startPos,
                                  THashProgressFunc onProgress, Consume&& consume) {
  if (startPos < 0) stream.InvalidSeekError();
  TBlockReadResult result;
  const std::int64_t size = stream.GetSize();
  result.Total = size > startPos ? size - startPos : 0;
  stream.SetPosition(startPos);
  std::uint8_t buffer[BlockSize];
  for (std::int32_t block = 1;; ++block) {
    const std::size_t got = ReadNextBlock(stream, buffer, BlockSize);
    if (got == 0) break;
    result.Done += static_cast<std::int64_t>(got);
    consume(buffer, got);
    if (onProgress != nullptr &&
        !onProgress(std::min(RoundedPercentOf(result.Done, result.Total), std::int32_t{100}), block))
      return result;
  }
  result.Completed = true;
  return result;
}
