#include "fit/searchgrid.hpp"

#include <cmath>
#include <cstdint>

#include "fit/searchconstants.hpp"
#include "numbers.hpp"

bool islevelslope(float slopemin, float slopemax)
{
    const float width = slopemax - slopemin;
    // Truncation to int32 is only defined below 2^31 in magnitude, and the
    // absolute value of INT32_MIN does not exist; both cases, and a width
    // that is not a number, hold the slope.
    if (!(std::fabs(width) < 2147483648.0f))
        return true;
    const std::int32_t truncated = static_cast<std::int32_t>(width);
    const std::int32_t magnitude = truncated < 0 ? -truncated : truncated;
    // Truncation comes first: a width of 40.9 becomes 40 and leaves the slope free, while 39.9
    // becomes 39 and holds it.
    return 2.0f * slopestep > static_cast<float>(magnitude);
}

namespace {

std::vector<float> walk(float first, float bound, float step)
{
    std::vector<float> values;
    // Room for the values the walk takes in exact arithmetic, and one
    // more, so that it seldom grows; an estimate only.
    const double estimate =
        (static_cast<double>(bound) - static_cast<double>(first)) / static_cast<double>(step) + 2.0;
    if (estimate > 0.0 && estimate < 65536.0)
        values.reserve(static_cast<std::size_t>(estimate));
    // A comparison with a value that is not a number is false and ends the walk.
    for (float value = first; bound > value; value += step)
        values.push_back(value);
    return values;
}

} // namespace

std::vector<float> coarsesequence(float lo, float hi, float step)
{
    // The half step keeps the last value clear of rounding in the repeated addition: 0 to 100 in
    // steps of 20 has the bound 90 and gives 20, 40, 60, 80. A range of 1.5 steps or less gives
    // nothing.
    const float halfstep = step / 2.0f;
    const float upper = hi - step;
    const float bound = halfstep + upper;
    return walk(lo + step, bound, step);
}

std::vector<float> finesequence(float centre, float halfwidth)
{
    // The upper end is left out: centre 30 and half-width 20 give 10, 11, ... 49.
    return walk(centre - halfwidth, centre + halfwidth, finestep);
}

searchframe makesearchframe(const fitconfig& config, std::span<const float> times,
                            std::span<const float> observed)
{
    searchframe frame;
    // The frame only views the samples, so their storage must outlive it. Both spans must be
    // non-empty for the front and back reads below.
    frame.times = times;
    frame.observed = observed;
    frame.initial = config.initial;
    frame.lastobserved = observed.back();
    frame.duration = times.back() - times.front();
    frame.levelslope = islevelslope(config.slopemin, config.slopemax);
    return frame;
}

searchgrid coarsegrid(const fitconfig& config, bool levelslope)
{
    searchgrid grid;
    grid.slopes =
        levelslope ? std::vector<float>{0.0f} : coarsesequence(config.slopemin, config.slopemax, slopestep);
    grid.offsets = coarsesequence(config.heightmin, config.heightmax, heightstep);
    // A fixed rate takes ratemin and ignores ratemax; finegrid does the same, so the value cannot
    // drift between phases.
    grid.rates = config.ratefixed == 1 ? std::vector<float>{config.ratemin}
                                       : coarsesequence(config.ratemin, config.ratemax, ratestep);
    return grid;
}

searchgrid finegrid(const fitconfig& config, bool levelslope, const gridpoint& centre)
{
    searchgrid grid;
    grid.slopes = levelslope ? std::vector<float>{0.0f} : finesequence(centre.slope, slopestep);
    grid.offsets = finesequence(centre.offset, heightstep);
    grid.rates =
        config.ratefixed == 1 ? std::vector<float>{config.ratemin} : finesequence(centre.rate, ratestep);
    return grid;
}

float candidateheight(const searchframe& frame, float slope, float offset)
{
    // The offset sets the line's end, and the height is found by going back along the slope: last
    // value 90, offset 5, slope 20 and duration 0.5 give 95 - 10 = 85. A level line has the same
    // height at both ends.
    const float end = frame.lastobserved + offset;
    if (frame.levelslope)
        return end;
    const float rise = slope * frame.duration;
    return end - rise;
}
