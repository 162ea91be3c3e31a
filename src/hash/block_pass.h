#pragma once
// One read pass over a stream whose blocks feed several consumers: on the
// reading thread, or side by side on threads of their own, so that several
// digests of one large file take about as long as the slowest of them.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "hash/stream.h"

using TBlockConsumer = std::function<void(const std::uint8_t* data, std::size_t size)>;

struct TBlockPassControl {
  // When it becomes true the pass stops after the block in hand.
  const std::atomic<bool>* Stop = nullptr;
  // Called on the reading thread after each block with its size.
  std::function<void(std::size_t size)> OnBlock;
};

// Blocks of a pass with helper threads, and how many of them may be held at
// once: the memory a side-by-side pass uses, whatever the file's size.
inline constexpr std::size_t kSideBySideBlockSize = 256 * 1024;
inline constexpr std::size_t kSideBySideBlocks = 4;

// Reads the stream from its start to the end of its data, whatever size it
// reports (a kernel file reports 0, a file may grow or shrink meanwhile), in
// blocks of blockSize, and hands every block, in order, to onReader (on the
// calling thread; may be empty) and to each of sideBySide (each on a thread
// of its own, fed from a ring of kSideBySideBlocks buffers; blockSize is then
// kSideBySideBlockSize). Nothing is allocated per block. Returns false when
// stopped. A failed read raises EStreamError with the system's reason, after
// every helper thread has stopped; so does an exception of a consumer.
bool ReadBlocksOnce(TM_Stream& stream, std::size_t blockSize, const TBlockConsumer& onReader,
                    std::span<const TBlockConsumer> sideBySide, const TBlockPassControl& control);
