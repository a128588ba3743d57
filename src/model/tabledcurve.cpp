/*
 * Fills the table of exponentials that tabledcurve looks up; `times` must not be empty.
 */
#include "model/tabledcurve.hpp"

#include "model/transient.hpp"
#include "numbers.hpp"

void tabledecays(std::span<const float> times, float rate, std::span<double> out)
{
    const float origin = times[0];
    for (std::size_t i = 0; i < times.size(); ++i)
        out[i] = decayfactor(rate, times[i] - origin);
}
