#include "report/fitflags.hpp"

#include <cmath>
#include <optional>

#include "fit/searchconstants.hpp"
#include "fit/searchgrid.hpp"

namespace {

// The lowest and highest values a coordinate could take: the fine grids
// around the outermost coarse values.
struct reach {
    double lowest = 0;
    double highest = 0;
};

std::optional<reach> reachof(const std::vector<float>& coarse, float step)
{
    if (coarse.empty())
        return std::nullopt;
    const std::vector<float> low = finesequence(coarse.front(), step);
    const std::vector<float> high = finesequence(coarse.back(), step);
    if (low.empty() || high.empty())
        return std::nullopt;
    return reach{static_cast<double>(low.front()), static_cast<double>(high.back())};
}

// Whether a best value lies on the lower or upper edge of what the search
// could reach, within `slack` (the offset is known only through the height).
bool atlow(double value, const std::optional<reach>& r, double slack = 0.0)
{
    return r && value <= r->lowest + slack;
}

bool athigh(double value, const std::optional<reach>& r, double slack = 0.0)
{
    return r && value >= r->highest - slack;
}

bool outside(double hertz, const valueunit& unit)
{
    return hertz < unit.floor || hertz > unit.ceiling;
}

} // namespace

fitflags flagfit(const fitconfig& config, const std::vector<float>& times, const std::vector<float>& observed,
                 const savedresult& result, const valueunit& unit)
{
    fitflags flags;
    const bool level = islevelslope(config.slopemin, config.slopemax);
    const searchgrid coarse = coarsegrid(config, level);
    const double slope = static_cast<double>(result.best.slope);
    const std::optional<reach> slopes = reachof(coarse.slopes, slopestep);
    if (!level && (atlow(slope, slopes) || athigh(slope, slopes)))
        flags.edges.emplace_back("slope");
    // The offset the height was derived from, in double: near enough to
    // tell a fine grid point from the next, one apart.
    const double duration = static_cast<double>(times.back()) - static_cast<double>(times.front());
    const double height = static_cast<double>(result.best.height);
    const double end = height + slope * duration;
    const double offset = end - static_cast<double>(observed.back());
    const std::optional<reach> offsets = reachof(coarse.offsets, heightstep);
    if (atlow(offset, offsets, 0.5) || athigh(offset, offsets, 0.5))
        flags.edges.emplace_back("offset");
    const double rate = static_cast<double>(result.best.rate);
    const std::optional<reach> rates = reachof(coarse.rates, ratestep);
    if (config.ratefixed != 1 && atlow(rate, rates))
        flags.edges.emplace_back("rate");
    if (config.ratefixed != 1 && athigh(rate, rates))
        flags.notes.emplace_back(rates->highest >= onsetrate ? "onset jump" : "rate range too narrow");

    if (unit.floor > 0 && unit.ceiling > 0 &&
        (outside(inhertz(height, unit), unit) || outside(inhertz(end, unit), unit)))
        flags.notes.emplace_back("implausible target");
    for (std::size_t i = 1; i < observed.size(); ++i) {
        const double a = inhertz(static_cast<double>(observed[i - 1]), unit);
        const double b = inhertz(static_cast<double>(observed[i]), unit);
        if (a > 0 && b > 0 && (a >= jumpfactor * b || b >= jumpfactor * a)) {
            flags.notes.emplace_back("octave jump or creak");
            break;
        }
    }
    return flags;
}
