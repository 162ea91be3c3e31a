#pragma once
// Percentages for the progress callback.
#include <cstdint>

// part * 100 / whole; 0 when whole is 0.
double PercentOf(double part, double whole);
// PercentOf rounded to the nearest integer, halves to even.
std::int32_t RoundedPercentOf(std::int64_t part, std::int64_t whole);
