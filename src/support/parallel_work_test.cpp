/*
 * Runs ForEachChunk and RunInOrder on real threads and checks what a caller can see: coverage,
 * order, the window's bound, where exceptions surface, how a stop ends the run and when the wait
 * hooks are called. Several cases repeat with one and with more threads, because one thread takes
 * a separate path through the code. Workers report through atomics; plain vectors are filled under
 * a mutex or on the calling thread alone.
 */
#include "support/parallel_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Uneven work, so that later items often finish before earlier ones.
void UnevenPause(std::size_t i) {
  // 7919 leaves 4 when divided by 5, so items 0 to 4 pause for 0, 1200, 900, 600 and 300
  // microseconds, and the pattern repeats: item 1 starts early but tends to finish after those
  // behind it.
  std::this_thread::sleep_for(std::chrono::microseconds((i * 7919) % 5 * 300));
}

TEST(ForEachChunk, CoversEveryItemOnceInChunksOfAtMostTheSize) {
  // Among these are an empty range, ranges smaller than one chunk and a chunk size of 0, which
  // counts as 1. With 100 items in chunks of 7, the fifteenth chunk is a short one of 2.
  const struct {
    std::size_t count;
    unsigned threads;
    std::size_t chunk;
  } cases[] = {{0, 4, 8}, {1, 4, 8}, {7, 1, 3}, {100, 4, 7}, {1000, 16, 1}, {5, 8, 100},
               {64, 3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " items, " + std::to_string(c.threads) + " threads");
    std::vector<std::atomic<int>> seen(c.count);
    std::atomic<std::size_t> largest{0};
    ForEachChunk(c.count, c.threads, c.chunk, [&](std::size_t begin, std::size_t end) {
      ASSERT_LT(begin, end);
      std::size_t size = end - begin, was = largest.load();
      // A failed exchange reloads was, so the loop ends once this size is stored or another thread
      // has stored one at least as large.
      while (size > was && !largest.compare_exchange_weak(was, size)) {
      }
      for (std::size_t i = begin; i < end; ++i) seen[i].fetch_add(1);
    });
    for (std::size_t i = 0; i < c.count; ++i) EXPECT_EQ(seen[i].load(), 1) << "item " << i;
    EXPECT_LE(largest.load(), c.chunk < 1 ? 1 : c.chunk);
  }
}

TEST(ForEachChunk, RunsOnSeveralThreadsAndPassesTheFirstFailureOn) {
  std::mutex mutex;
  std::vector<std::thread::id> ids;
  ForEachChunk(64, 4, 1, [&](std::size_t, std::size_t) {
    // Keeps each chunk busy for a moment; without the pause one thread could claim all 64 before a
    // helper starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::lock_guard guard(mutex);
    ids.push_back(std::this_thread::get_id());
  });
  std::sort(ids.begin(), ids.end());
  EXPECT_GT(std::unique(ids.begin(), ids.end()) - ids.begin(), 1);

  for (unsigned threads : {1u, 4u}) {
    std::atomic<int> after{0};
    EXPECT_THROW(ForEachChunk(1000, threads, 1,
                              [&](std::size_t begin, std::size_t) {
                                if (begin == 3) throw std::runtime_error("bad item");
                                if (begin > 500) after.fetch_add(1);
                              }),
                 std::runtime_error);
    // Only the single thread is sure to stop at item 3. With four, the others may get past 500
    // before they see the failure.
    if (threads == 1) {
      EXPECT_EQ(after.load(), 0);  // nothing after the failure ran
    }
  }
}

TEST(RunInOrder, ConsumesInOrderWithinTheWindow) {
  // The window is three times the threads, so claims of 5 meet a window of 9, and claims of 40 are
  // cut to the window's 24. Claims above one also let the calling thread compute while it waits.
  for (const auto& [threads, claimed] : {std::pair{1u, 1u}, {2u, 1u}, {8u, 1u}, {3u, 5u}, {8u, 40u}}) {
    SCOPED_TRACE(std::to_string(threads) + " threads, claims of " + std::to_string(claimed));
    const std::size_t count = 300, window = 3 * threads;
    std::atomic<std::size_t> inFlight{0}, mostInFlight{0};
    std::vector<std::size_t> order;
    const bool done = RunInOrder<std::string>(
        count, threads, window,
        [&](std::size_t i) {
          const std::size_t now = inFlight.fetch_add(1) + 1;
          std::size_t was = mostInFlight.load();
          while (now > was && !mostInFlight.compare_exchange_weak(was, now)) {
          }
          UnevenPause(i);
          return std::to_string(i);
        },
        [&](std::size_t i, std::string& result) {
          EXPECT_EQ(result, std::to_string(i));
          order.push_back(i);
          inFlight.fetch_sub(1);
        },
        nullptr, {}, [&claimed](std::size_t) -> std::size_t { return claimed; });
    EXPECT_TRUE(done);
    ASSERT_EQ(order.size(), count);
    for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(order[i], i);
    // The item being consumed has given its place up already, so it comes on top.
    EXPECT_LE(mostInFlight.load(), window + 1);
  }
}

TEST(RunInOrder, OneThreadComputesEachItemJustBeforeItIsConsumed) {
  const auto caller = std::this_thread::get_id();
  std::vector<std::string> steps;
  // The window of 10 has no effect on one thread: nothing is computed ahead, so steps needs no
  // lock.
  RunInOrder<int>(
      3, 1, 10,
      [&](std::size_t i) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        steps.push_back("compute " + std::to_string(i));
        return static_cast<int>(i);
      },
      [&](std::size_t i, int&) { steps.push_back("consume " + std::to_string(i)); });
  EXPECT_EQ(steps, (std::vector<std::string>{"compute 0", "consume 0", "compute 1", "consume 1",
                                             "compute 2", "consume 2"}));
}

TEST(RunInOrder, AFailedItemIsRaisedInItsTurn) {
  for (unsigned threads : {1u, 4u}) {
    std::vector<std::size_t> consumed;
    try {
      // With four threads the exception waits in its item's slot until items 0 to 9 are consumed,
      // even if later items are computed by then.
      RunInOrder<std::size_t>(
          100, threads, 8,
          [](std::size_t i) {
            UnevenPause(i);
            if (i == 10) throw std::runtime_error("item 10");
            return i;
          },
          [&](std::size_t i, std::size_t&) { consumed.push_back(i); });
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "item 10");
    }
    ASSERT_EQ(consumed.size(), 10u) << threads << " threads";
    for (std::size_t i = 0; i < consumed.size(); ++i) EXPECT_EQ(consumed[i], i);
  }
}

TEST(RunInOrder, ConsumerFailureAndStopEndTheRun) {
  for (unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    std::atomic<int> computed{0};
    EXPECT_THROW(RunInOrder<int>(
                     10000, threads, 8, [&](std::size_t) { return ++computed; },
                     [](std::size_t i, int&) {
                       if (i == 2) throw std::logic_error("consumer");
                     }),
                 std::logic_error);
    // When consume throws, items 0, 1 and 2 have left the window and at most 8 more have been
    // started, which makes 11 of the 10000.
    EXPECT_LE(computed.load(), 3 + 8);

    std::atomic<bool> stop{false};
    std::vector<std::size_t> consumed;
    const bool done = RunInOrder<int>(
        10000, threads, 8, [](std::size_t i) { return static_cast<int>(i); },
        [&](std::size_t i, int&) {
          consumed.push_back(i);
          if (i == 4) stop = true;
        },
        &stop);
    EXPECT_FALSE(done);
    // Exactly five, even if later results are ready: consume(4) sets the flag on the calling
    // thread, which checks it again before the next consume.
    EXPECT_EQ(consumed.size(), 5u);
  }
}

TEST(RunInOrder, CallsIdleWhileWaiting) {
  std::atomic<int> idles{0};
  std::atomic<bool> stop{false};
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stop = true;
  });
  // An item that only ends when asked to: the waiting caller idles meanwhile.
  const bool done = RunInOrder<int>(
      2, 2, 4,
      [&](std::size_t) {
        while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 0;
      },
      [](std::size_t, int&) {}, &stop, TWaitHooks{nullptr, [&] { ++idles; }, 5});
  stopper.join();
  EXPECT_FALSE(done);
  // Some 100 ms of waiting with an idle time of 5 ms allows about twenty calls; asking for two
  // leaves room for a slow machine.
  EXPECT_GE(idles.load(), 2);
}

// Item i > 0 is done only once the caller has said i times that it is about
// to wait: a run that did not say so at once would never end (each item
// gives up after a while, with a wrong result).
int DoneAfterTold(std::size_t i, const std::atomic<std::size_t>& told) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (told.load() < i) {
    if (std::chrono::steady_clock::now() > giveUp) return -1;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return static_cast<int>(i);
}

TEST(RunInOrder, SaysAtOnceThatItIsAboutToWaitOncePerItemAwaited) {
  const std::size_t count = 4;
  std::atomic<std::size_t> told{0};
  std::atomic<int> idles{0};
  std::vector<int> results;
  TWaitHooks hooks;
  hooks.Waiting = [&] { ++told; };
  hooks.Idle = [&] { ++idles; };
  // So short an idle time wakes the caller many times for one item, which would push told past
  // count if each wake-up called Waiting again.
  hooks.IdleMs = 1;
  // This needs workers: a run on the calling thread alone never waits, so item 1 would give up
  // after its 20 seconds.
  const bool done = RunInOrder<int>(
      count, 2, 4, [&](std::size_t i) { return DoneAfterTold(i, told); },
      [&](std::size_t, int& result) { results.push_back(result); }, nullptr, hooks);
  EXPECT_TRUE(done);
  EXPECT_EQ(results, (std::vector<int>{0, 1, 2, 3}));
  // Item 3 needs three calls, and a fourth comes only if the caller had to wait for item 0 as
  // well.
  EXPECT_LE(told.load(), count);  // idle wake-ups do not repeat it
}

TEST(RunInOrder, AWaitingCallerSeesAStopPromptlyWhateverItsIdleTime) {
  std::atomic<bool> stop{false};
  TWaitHooks hooks;
  hooks.Idle = [] {};
  // Ten minutes, so no idle call can end the wait in time. With a stop flag given, a single wait
  // is cut to kStopPoll, 10 ms.
  hooks.IdleMs = 600'000;
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stop = true;
  });
  const auto start = std::chrono::steady_clock::now();
  const bool done = RunInOrder<int>(
      2, 2, 4,
      [&](std::size_t) {
        while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 0;
      },
      [](std::size_t, int&) {}, &stop, hooks);
  const auto took = std::chrono::steady_clock::now() - start;
  stopper.join();
  EXPECT_FALSE(done);
  EXPECT_LT(took, std::chrono::seconds(10));  // far below the idle time
}

}  // namespace

namespace {

// A stop in the middle of a claimed run of items: what was consumed is an
// unbroken start of the list, and nothing left undone is consumed.
TEST(RunInOrder, AStopWithinAClaimLeavesNoGap) {
  for (const std::size_t claimed : {1u, 4u, 16u}) {
    std::atomic<bool> stop{false};
    std::vector<std::size_t> consumed;
    const bool done = RunInOrder<std::size_t>(
        1000, 3, 32,
        [&](std::size_t i) {
          // In claims of 4 this item is second in the claim 36 to 39, so 38 and 39 are left
          // undone. Their slots are still marked ready, but with neither result nor error, and
          // must not reach consume.
          if (i == 37) stop = true;
          return i;
        },
        [&](std::size_t i, std::size_t& value) {
          // Items 32 apart share a slot, so a result left over from an earlier item would show
          // here.
          EXPECT_EQ(value, i);
          consumed.push_back(i);
        },
        &stop, {}, [claimed](std::size_t) { return claimed; });
    EXPECT_FALSE(done);
    // Items 0 to 37 at most: another worker may have computed 38 already, but the flag is set
    // before 37 is handed over and is checked before each consume.
    EXPECT_LE(consumed.size(), 38u);
    for (std::size_t i = 0; i < consumed.size(); ++i) ASSERT_EQ(consumed[i], i) << claimed;
  }
}

}  // namespace

namespace {

}  // namespace
