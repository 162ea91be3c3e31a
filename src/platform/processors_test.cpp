/*
 * Checks that the processor count is taken anew on each call: the test counts, narrows the
 * affinity to one processor, counts again, then restores the saved mask and expects the first
 * count back.
 */
#include "platform/processors.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sched.h>
#endif

namespace {

// The count follows the affinity the process is given, not the machine's
// processor count: narrowed to one processor, it is 1.
TEST(Processors, FollowTheAffinityMask) {
  const unsigned all = platform::UsableProcessorCount();
  EXPECT_GE(all, 1u);
#ifdef _WIN32
  DWORD_PTR processMask = 0, systemMask = 0;
  ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &processMask, &systemMask));
  // Keeps only the lowest set bit: a mask of binary 1100 gives 0100.
  const DWORD_PTR lowest = processMask & (~processMask + 1);
  if (!SetProcessAffinityMask(GetCurrentProcess(), lowest)) GTEST_SKIP() << "affinity is fixed here";
  EXPECT_EQ(platform::UsableProcessorCount(), 1u);
  SetProcessAffinityMask(GetCurrentProcess(), processMask);
#else
  cpu_set_t saved;
  ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
  EXPECT_EQ(all, static_cast<unsigned>(CPU_COUNT(&saved)));
  // Searches the saved mask because processor 0 may not be in it.
  int lowest = 0;
  while (!CPU_ISSET(lowest, &saved)) ++lowest;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(lowest, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(platform::UsableProcessorCount(), 1u);
  sched_setaffinity(0, sizeof saved, &saved);
#endif
  EXPECT_EQ(platform::UsableProcessorCount(), all);
}

}  // namespace
