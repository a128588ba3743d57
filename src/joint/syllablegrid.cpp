/*
 * Turns the ranges of a config into sorted lists of candidate values, one list per coordinate, and
 * cuts from such a list the stretch around one value; a held slope or rate becomes a list of one,
 * so it passes through the same code as a searched one.
 */
#include "joint/syllablegrid.hpp"

#include <algorithm>

#include "fit/searchconstants.hpp"
#include "fit/searchgrid.hpp"
#include "numbers.hpp"

namespace {

std::vector<float> coordinate(float lo, float hi, float step)
{
    std::vector<float> values;
    for (const float centre : coarsesequence(lo, hi, step)) {
        values.push_back(centre);
        const std::vector<float> fine = finesequence(centre, step);
        values.insert(values.end(), fine.begin(), fine.end());
    }
    // Fine values of neighbouring centres can coincide, and unique drops only adjacent repeats, so
    // the sort has to come first.
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

} // namespace

syllablegrid syllablegridof(const fitconfig& config, bool levelslope)
{
    syllablegrid grid;
    grid.slopes =
        levelslope ? std::vector<float>{0.0f} : coordinate(config.slopemin, config.slopemax, slopestep);
    grid.offsets = coordinate(config.heightmin, config.heightmax, heightstep);
    // Only ratefixed equal to 1 holds the rate, and ratemax is then not read.
    grid.rates = config.ratefixed == 1 ? std::vector<float>{config.ratemin}
                                       : coordinate(config.ratemin, config.ratemax, ratestep);
    return grid;
}

std::vector<float> windowof(const std::vector<float>& values, float centre, float halfwidth)
{
    const double low = static_cast<double>(centre) - static_cast<double>(halfwidth);
    const double high = static_cast<double>(centre) + static_cast<double>(halfwidth);
    std::vector<float> window;
    for (const float value : values) {
        const double v = static_cast<double>(value);
        // Half-open: centre 10 with halfwidth 4 keeps 6 but not 14.
        if (v >= low && v < high)
            window.push_back(value);
    }
    return window;
}
