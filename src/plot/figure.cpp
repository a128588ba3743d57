/*
 * Prepares a figure's numbers before drawing: it converts a syllable's values to the display unit,
 * derives the target line's ends and finds the ranges both axes must cover. Conversion through
 * inunits has to come first, since the target line and the vertical range are computed from
 * whatever values the syllable then holds. Bounds are gathered in one small accumulator that skips
 * non-finite numbers.
 */
#include "plot/figure.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Starts inverted, so the first finite value sets both bounds, and lo > hi holds only while
// nothing finite has been included.
struct extent {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();

    void include(double value)
    {
        if (std::isfinite(value)) {
            lo = std::min(lo, value);
            hi = std::max(hi, value);
        }
    }
    bool empty() const { return lo > hi; }
};

void tounit(std::vector<float>& values, const valueunit& unit)
{
    for (float& value : values)
        value = inunit(value, unit);
}

} // namespace

figuresyllable inunits(figuresyllable syllable, const valueunit& unit)
{
    tounit(syllable.observed, unit);
    if (syllable.result) {
        savedresult& r = *syllable.result;
        tounit(r.curve, unit);
        r.best.slope = inunit(r.best.slope, unit);
        r.best.height = inunit(r.best.height, unit);
        r.finalstate.level = inunit(r.finalstate.level, unit);
        r.finalstate.velocity = inunit(r.finalstate.velocity, unit);
        r.finalstate.acceleration = inunit(r.finalstate.acceleration, unit);
        r.rmse = inunit(r.rmse, unit);
    }
    return syllable;
}

std::optional<targetsegment> targetof(const figuresyllable& syllable)
{
    if (!syllable.result || syllable.times.empty())
        return std::nullopt;
    extent span;
    for (const float t : syllable.times)
        span.include(static_cast<double>(t));
    const double slope = static_cast<double>(syllable.result->best.slope);
    const double height = static_cast<double>(syllable.result->best.height);
    // Time zero is the first sample, not the smallest time, so height is the value at
    // times.front(). With slope 10, height 100 and times from 1 to 3, the ends are 100 and 10 · 2
    // + 100 = 120.
    const double origin = static_cast<double>(syllable.times.front());
    if (span.empty() || !std::isfinite(slope) || !std::isfinite(height) || !std::isfinite(origin))
        return std::nullopt;
    targetsegment segment;
    segment.t0 = span.lo;
    segment.t1 = span.hi;
    segment.v0 = slope * (span.lo - origin) + height;
    segment.v1 = slope * (span.hi - origin) + height;
    return segment;
}

valuerange verticalrange(const figure& shown)
{
    extent values;
    for (const figuresyllable& s : shown.syllables) {
        for (const float v : s.observed)
            values.include(static_cast<double>(v));
        if (s.result)
            for (const float v : s.result->curve)
                values.include(static_cast<double>(v));
    }
    if (values.empty())
        return {0, 1};
    // A flat contour still gets some room, as its axis does.
    const double spread = values.hi - values.lo;
    // Values from 100 to 200 give a width of 100 and a reach of 0 to 300, so a target end at 450
    // counts as 300. Flat at 100, the width is max(1, 5) = 5.
    const double width = spread > 0 ? spread : std::max(1.0, std::fabs(values.lo) * 0.05);
    const double reachlo = values.lo - width;
    const double reachhi = values.hi + width;
    // Targets widen a copy while the reach stays fixed, so one far target cannot enlarge the room
    // allowed to the next.
    extent shownvalues = values;
    for (const figuresyllable& s : shown.syllables) {
        if (const std::optional<targetsegment> target = targetof(s)) {
            for (const double v : {target->v0, target->v1})
                shownvalues.include(std::clamp(v, reachlo, reachhi));
        }
    }
    return {shownvalues.lo, shownvalues.hi};
}

valuerange timerange(const figure& shown)
{
    extent times;
    for (const figuresyllable& s : shown.syllables) {
        for (const float t : s.times)
            times.include(static_cast<double>(t));
        if (s.result)
            for (const float t : s.result->times)
                times.include(static_cast<double>(t));
    }
    if (times.empty())
        return {0, 1};
    return {times.lo, times.hi};
}
