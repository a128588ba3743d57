#include "fit/rangelimits.hpp"

#include <array>
#include <cmath>

#include "numbers.hpp"

bool rangeswithinlimits(const fitconfig& config)
{
    const std::array<float, 6> ends{config.slopemin,  config.slopemax, config.heightmin,
                                    config.heightmax, config.ratemin,  config.ratemax};
    for (const float end : ends) {
        // Written so that a value that is not a number fails too.
        if (!(std::fabs(end) <= rangelimit))
            return false;
    }
    return true;
}
