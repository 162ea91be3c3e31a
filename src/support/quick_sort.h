#pragma once
// The program's quicksort over the positions 0..count-1 of a sequence seen
// through compare(i, j) (negative, 0 or positive) and swap(i, j). It is not
// stable, and the order in which it leaves equal elements is visible in the
// listings, so every sort of the program goes through exactly these steps:
// the pivot is the middle position and follows its element when swapped.
// Sub-ranges wait on an explicit stack instead of the call stack: they are
// disjoint, so the order in which they are done does not change the result,
// and a degenerate input cannot exhaust the stack.
#include <cstdint>
#include <utility>
#include <vector>

template <typename Compare, typename Swap>
void QuickSortPositions(std::int64_t count, Compare compare, Swap swap) {
  if (count < 2) return;
  std::vector<std::pair<std::int64_t, std::int64_t>> pending{{0, count - 1}};
  while (!pending.empty()) {
    auto [l, r] = pending.back();
    pending.pop_back();
    std::int64_t i = 0;
    do {
      i = l;
      std::int64_t j = r;
      std::int64_t p = l + (r - l) / 2;
      do {
        // The pivot stops both scans; the bounds only matter for a
        // comparison that is not an order.
        while (i < r && compare(i, p) < 0) ++i;
        while (j > l && compare(j, p) > 0) --j;
        if (i <= j) {
          if (i != j) swap(i, j);
          if (p == i)
            p = j;
          else if (p == j)
            p = i;
          ++i;
          --j;
        }
      } while (i <= j);
      if (l < j) pending.emplace_back(l, j);
      l = i;
    } while (i < r);
  }
}
