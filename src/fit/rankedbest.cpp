#include "fit/rankedbest.hpp"

#include <cmath>
#include <limits>

#include "fit/errorbound.hpp"
#include "numbers.hpp"

rankedbest::rankedbest(const searchbest& carried, std::size_t samplecount) : samples(samplecount)
{
    set(carried, 0);
}

void rankedbest::offer(const gridpoint& point, float error, std::size_t place)
{
    if (current.error > error || (current.error == error && place < bestplace))
        set({point, error}, place);
}

void rankedbest::set(const searchbest& best, std::size_t place)
{
    current = best;
    bestplace = place;
    // The limits are floats and rounding is monotonic, so a double sum at
    // or above one rounds at or above it.
    limitafter = static_cast<double>(best.error);
    limitbefore = static_cast<double>(std::nextafter(best.error, std::numeric_limits<float>::infinity()));
    thresholdafter = reachthreshold(limitafter, samples);
    thresholdbefore = reachthreshold(limitbefore, samples);
}
