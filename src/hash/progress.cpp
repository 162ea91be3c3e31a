#include "hash/progress.h"

#include <cmath>

double PercentOf(double part, double whole) { return whole == 0 ? 0 : part * 100 / whole; }

std::int32_t RoundedPercentOf(std::int64_t part, std::int64_t whole) {
  const double percent = PercentOf(static_cast<double>(part), static_cast<double>(whole));
  // The default rounding mode rounds halves to even.
  return static_cast<std::int32_t>(std::nearbyint(percent));
}
