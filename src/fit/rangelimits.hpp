#pragma once

#include "records/fitconfig.hpp"

// Largest magnitude a configured range end may have. Below 2^24 adding the
// fine step of 1 (and every coarse step) always changes a float, so every
// walk of the search advances and ends.
inline constexpr float rangelimit = 8388608.0f;

// Whether all six range ends are finite and within -rangelimit..rangelimit.
bool rangeswithinlimits(const fitconfig& config);
