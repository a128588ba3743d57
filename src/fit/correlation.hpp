#pragma once

#include <span>

// Absolute Pearson correlation between observed and curve, in float, with a
// tiny addend on every deviation so that one constant sequence gives 0, not
// a division by zero. Not a number when both are constant, when the count is
// zero, or when a value is not a number. Both spans must have the same length.
float correlation(std::span<const float> observed, std::span<const float> curve);
