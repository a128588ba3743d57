#pragma once

#include <span>

// Sum of squared differences observed[i] - curve[i] over all samples: each
// difference in float, squared and summed in double in ascending order, the
// sum rounded to float. Both spans must have the same length.
float sse(std::span<const float> observed, std::span<const float> curve);
