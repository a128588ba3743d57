#pragma once

#include <span>

#include <cstddef>
#include <vector>

#include "learn/corpus.hpp"
#include "learn/units.hpp"
#include "records/contour.hpp"

// The whole values, in stored values, that the search may give one
// category's target: each coordinate from `low` to `high`, both included,
// on the grid of whole numbers that the program's fine grids walk.
struct searchbox {
    // Both 0 for a level slope (a slope range narrower than 40).
    float slopelow = 0.0f;
    float slopehigh = 0.0f;
    float heightlow = 0.0f;
    float heighthigh = 0.0f;
    float ratelow = 0.0f;
    float ratehigh = 0.0f;
};

// The lowest and highest height that curvoro's search of one syllable
// (`samples`, at least three) could return over `ranges`: its last value
// plus an offset of the range, minus a slope of the range times its
// duration (candidateheight's float steps), at the ends of both ranges.
struct heightspan {
    float lowest = 0.0f;
    float highest = 0.0f;
};
heightspan syllableheights(const learnranges& ranges, const contour& samples);

// The box of a category whose syllables (their data read) are `syllables`,
// at least one: slopes and rates the whole numbers within the ranges (a
// range that holds none: its lower end rounded up), heights the whole
// numbers from the floor of the lowest to the ceiling of the highest height
// that syllableheights gives any of them, so that the box holds every
// height a syllable's own fit could find, wherever the syllable's values
// lie against its target.
searchbox categorybox(const learnranges& ranges, std::span<const contour* const> syllables);

// The box of each category of `data` over its syllables in `utterances`
// whose data was read; all zeros for a category without one.
std::vector<searchbox> categoryboxes(const corpus& data, const std::vector<std::size_t>& utterances,
                                     const learnranges& ranges);
