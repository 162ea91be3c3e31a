/*
 * Runs real threads against the semaphore to check that holders stay within the limit, that a
 * blocked thread goes on after a release, and how null and zero are taken.
 */
#include "support/slots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using support::Slots;

TEST(Slots, NeverMoreHoldersThanSlotsWhileManyThreadsContend) {
  for (unsigned count : {1u, 3u}) {
    Slots slots(count);
    std::atomic<unsigned> inside{0}, most{0};
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
      threads.emplace_back([&] {
        for (int i = 0; i < 200; ++i) {
          const Slots::Held held(&slots);
          const unsigned now = inside.fetch_add(1) + 1;
          unsigned seen = most.load();
          // A failed exchange reloads seen, so the loop ends once this thread has raised most or
          // another has stored a value at least as large.
          while (now > seen && !most.compare_exchange_weak(seen, now)) {
          }
          std::this_thread::yield();
          // Runs before held is destroyed, so inside does not count a thread that has given back
          // its slot.
          inside.fetch_sub(1);
        }
        done.fetch_add(1);
      });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(done.load(), 8);
    EXPECT_GE(most.load(), 1u);
    EXPECT_LE(most.load(), count) << count << " slots";
  }
}

TEST(Slots, AWaiterGoesOnOnceASlotIsGivenBack) {
  Slots slots(2);
  slots.Acquire();
  slots.Acquire();
  std::atomic<bool> got{false};
  std::thread waiter([&] {
    const Slots::Held held(&slots);
    got = true;
  });
  // Gives the waiter time to reach Acquire, where it must block.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(got.load()) << "took a third slot of two";
  slots.Release();
  waiter.join();
  EXPECT_TRUE(got.load());
  // The waiter's slot came back when it ended: two can be held again.
  slots.Release();
  slots.Acquire();
  slots.Acquire();
  slots.Release();
  slots.Release();
}

TEST(Slots, NoSlotsMeansNoLimitAndZeroMeansOne) {
  // Held on null never waits, however many are held.
  const Slots::Held a(nullptr), b(nullptr), c(nullptr);
  EXPECT_EQ(Slots(0).Count(), 1u);
  EXPECT_EQ(Slots(5).Count(), 5u);
}

}  // namespace
