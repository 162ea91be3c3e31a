/*
 * Runs ReadBlocksOnce over streams in memory, with no helpers (the one-thread path) and with
 * several (the ring), and expects the same outcome from both. TFed objects record what each
 * consumer received; the stream's Reads show how far the reader got. The cases cover whole passes,
 * wrongly reported sizes, a failed read, a throwing consumer and a stop.
 */
#include "hash/block_pass.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "hash/hash_test_support.h"
#include "hash/stream_errors.h"

namespace {

using hash_test::PatternBytes;
using hash_test::TMemoryStream;

// Collects what one consumer was fed, and on which thread.
struct TFed {
  std::string bytes;
  std::thread::id thread;
  // The returned function keeps a pointer to this object, so the object must not move while the
  // consumer is in use.
  TBlockConsumer Consumer() {
    return [this](const std::uint8_t* data, std::size_t size) {
      // No lock is needed: one thread feeds each TFed, and ReadBlocksOnce joins its helpers before
      // the test looks at the result.
      thread = std::this_thread::get_id();
      bytes.append(reinterpret_cast<const char*>(data), size);
    };
  }
};

TEST(ReadBlocksOnce, EveryConsumerGetsTheWholeStreamInOrder) {
  const std::size_t block = kSideBySideBlockSize;
  // The sizes lie around a block's edge and the ring's capacity. With 5 * block + 7 bytes buffers
  // are reused: block 4 goes into slot 0 and the last 7 bytes, block 5, into slot 1.
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, block - 1, block, block + 1,
                                 kSideBySideBlocks * block, 5 * block + 7}) {
    for (const std::size_t helpers : {0u, 1u, 3u}) {
      SCOPED_TRACE(std::to_string(size) + " bytes, " + std::to_string(helpers) + " helpers");
      TMemoryStream stream(PatternBytes(size));
      TFed reader;
      std::vector<TFed> fed(helpers);
      std::vector<TBlockConsumer> consumers;
      for (TFed& f : fed) consumers.push_back(f.Consumer());
      std::size_t blocks = 0;
      TBlockPassControl control;
      control.OnBlock = [&blocks](std::size_t) { ++blocks; };
      ASSERT_TRUE(ReadBlocksOnce(stream, 64512, reader.Consumer(), consumers, control));
      EXPECT_TRUE(reader.bytes == stream.Data);
      // With helpers the 64512 passed in is ignored. Rounded up, 262145 bytes make 5 blocks of
      // 64512 but 2 of 262144.
      const std::size_t used = helpers ? block : 64512;
      EXPECT_EQ(blocks, (size + used - 1) / used);
      for (const TFed& f : fed) {
        EXPECT_TRUE(f.bytes == stream.Data);
        // An empty stream never calls the consumer, so the thread id would still be the default
        // one and prove nothing.
        if (size > 0) {
          EXPECT_NE(f.thread, std::this_thread::get_id());
        }
      }
    }
  }
}

TEST(ReadBlocksOnce, EveryPathReadsToTheEndOfTheDataWhateverSizeIsReported) {
  for (const hash_test::TSizeReport& report : hash_test::kWrongSizes) {
    for (const std::size_t helpers : {0u, 2u}) {
      SCOPED_TRACE(std::string(report.name) + ", " + std::to_string(helpers) + " helpers");
      TMemoryStream stream(PatternBytes(3 * kSideBySideBlockSize + 5));
      report.apply(stream);
      TFed reader, a, b;
      std::vector<TBlockConsumer> consumers{a.Consumer(), b.Consumer()};
      // Cutting the list to zero leaves an empty span, which selects the one-thread path.
      consumers.resize(helpers);
      ASSERT_TRUE(ReadBlocksOnce(stream, 64512, reader.Consumer(), consumers, {}));
      EXPECT_TRUE(reader.bytes == stream.Data);
      if (helpers > 0) {
        EXPECT_TRUE(a.bytes == stream.Data);
        EXPECT_TRUE(b.bytes == stream.Data);
      }
      EXPECT_EQ(stream.Reads.back(), 0) << "ended by a read that found no more data";
    }
  }
}

TEST(ReadBlocksOnce, AFailedReadRaisesTheSystemsReasonOnEveryPath) {
  for (const std::size_t helpers : {0u, 2u}) {
    TMemoryStream stream(PatternBytes(3 * kSideBySideBlockSize));
    stream.FailAt = 2 * kSideBySideBlockSize;
    TFed a, b;
    std::vector<TBlockConsumer> consumers{a.Consumer(), b.Consumer()};
    consumers.resize(helpers);
    try {
      ReadBlocksOnce(stream, 64512, nullptr, consumers, {});
      ADD_FAILURE() << helpers << " helpers: no error";
    } catch (const EStreamError& e) {
      EXPECT_EQ(e.Reason(), "Input/output error") << helpers;
    }
    // Without helpers nothing is fed to a, so this holds trivially there.
    EXPECT_LT(a.bytes.size(), stream.Data.size());
  }
}

TEST(ReadBlocksOnce, AConsumerFailureEndsThePassAndIsRaised) {
  TMemoryStream stream(PatternBytes(20 * kSideBySideBlockSize));
  std::atomic<int> calls{0};
  std::vector<TBlockConsumer> consumers{
      [](const std::uint8_t*, std::size_t) {},
      [&calls](const std::uint8_t*, std::size_t) {
        // The throw leaves Drain and ends that helper, so the count stays at 3. It still holds
        // block 2, so the reader can fill blocks up to 5 at most; block 6 needs the same slot, and
        // there the failure wakes it.
        if (++calls == 3) throw std::runtime_error("digest failed");
      }};
  EXPECT_THROW(ReadBlocksOnce(stream, 64512, nullptr, consumers, {}), std::runtime_error);
  EXPECT_EQ(calls.load(), 3);
  EXPECT_LT(stream.Reads.size(), 20u);
}

TEST(ReadBlocksOnce, AStopEndsThePassEarly) {
  for (const std::size_t helpers : {0u, 2u}) {
    TMemoryStream stream(PatternBytes(40 * kSideBySideBlockSize));
    std::atomic<bool> stop{false};
    TBlockPassControl control;
    control.Stop = &stop;
    std::size_t blocks = 0;
    control.OnBlock = [&](std::size_t) {
      // Set on the reading thread, so the check before the next block is sure to see it and
      // exactly two reads happen.
      if (++blocks == 2) stop = true;
    };
    TFed a, b;
    std::vector<TBlockConsumer> consumers{a.Consumer(), b.Consumer()};
    consumers.resize(helpers);
    // The bytes in a and b are not compared, because a stopped pass lets helpers leave published
    // blocks unread.
    EXPECT_FALSE(ReadBlocksOnce(stream, 64512, nullptr, consumers, control)) << helpers;
    EXPECT_EQ(blocks, 2u);
    EXPECT_EQ(stream.Reads.size(), 2u);
  }
}

}  // namespace
