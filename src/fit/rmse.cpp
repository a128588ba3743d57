/*
 * Averages a sum of squares and takes its root; a zero count gives a non-finite result.
 */
#include "fit/rmse.hpp"

#include <cmath>

#include "numbers.hpp"

float rmse(float sumofsquares, int samplecount)
{
    const float mean = sumofsquares / static_cast<float>(samplecount);
    return static_cast<float>(std::sqrt(static_cast<double>(mean)));
}
