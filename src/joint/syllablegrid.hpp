#pragma once

// The grid a syllable's joint target lies on: every value curvoro's search
// could give it under its config, coordinate by coordinate, and the moves
// of the fine grid around a value.

#include <vector>

#include "records/fitconfig.hpp"

// A coordinate's values in ascending order, without repeats: the coarse
// values of its range and the fine values around each (curvoro's fine
// grid, centre - step up to centre + step in steps of 1); the held value
// alone for a held slope (0) or rate (ratemin). For whole-number ranges,
// every whole number from the lower end to the last coarse value + step - 1.
struct syllablegrid {
    std::vector<float> slopes;
    std::vector<float> offsets;
    std::vector<float> rates;
};

// The grid of a syllable under `config`, its slope held when `levelslope`.
syllablegrid syllablegridof(const fitconfig& config, bool levelslope);

// The values of `values` (ascending) less than `halfwidth` away upward and
// at most `halfwidth` downward from `centre`: the fine grid's moves around
// it (the coarse step as halfwidth), clipped to the grid. Differences in
// double, exactly.
std::vector<float> windowof(const std::vector<float>& values, float centre, float halfwidth);
