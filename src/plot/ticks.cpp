/*
 * Picks a step by rounding the raw interval up to 1, 2, 5 or 10 times a power of ten, then moves
 * both ends outward to multiples of it.
 */
#include "plot/ticks.hpp"

#include <cmath>

axisticks niceticks(double lo, double hi, int wanted)
{
    if (!(hi > lo)) {
        // A single value still gets an axis around it.
        const double pad = lo == 0.0 ? 1.0 : std::fabs(lo) * 0.05;
        lo -= pad;
        hi += pad;
    }
    // For 0 to 93 with 5 wanted: rough 18.6, power 10, fraction 1.86, step 20, ticks 0 to 100.
    const double rough = (hi - lo) / wanted;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    const double fraction = rough / power;
    const double step = (fraction <= 1.0   ? 1.0
                         : fraction <= 2.0 ? 2.0
                         : fraction <= 5.0 ? 5.0
                                           : 10.0) *
                        power;

    axisticks ticks;
    ticks.step = step;
    ticks.first = std::floor(lo / step) * step;
    ticks.last = std::ceil(hi / step) * step;
    // Rounded, because the quotient may fall just short of a whole number.
    const long count = std::lround((ticks.last - ticks.first) / step);
    for (long k = 0; k <= count; ++k)
        ticks.values.push_back(ticks.first + static_cast<double>(k) * step);
    return ticks;
}
