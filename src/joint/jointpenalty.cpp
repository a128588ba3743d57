/*
 * Computes the parts of the penalty in double. For times 0, 1 and 2 the mean is 1 and the spread
 * 2, so a slope of 3 costs 9 · 2 = 18.
 */
#include "joint/jointpenalty.hpp"

#include "numbers.hpp"

double timespread(std::span<const float> elapsed)
{
    double sum = 0.0;
    for (const float t : elapsed)
        sum += static_cast<double>(t);
    // With no times this is 0/0, a NaN, but the second loop then does not run and the spread is 0.
    const double mean = sum / static_cast<double>(elapsed.size());
    double spread = 0.0;
    for (const float t : elapsed) {
        const double from = static_cast<double>(t) - mean;
        spread += from * from;
    }
    return spread;
}

double slopeterm(float slope, double spread)
{
    const double m = static_cast<double>(slope);
    const double square = m * m;
    return square * spread;
}

double rateterm(std::span<const float> curve, std::span<const float> reference)
{
    double sum = 0.0;
    // The reference must be at least as long as the curve.
    for (std::size_t i = 0; i < curve.size(); ++i) {
        const double difference = static_cast<double>(curve[i]) - static_cast<double>(reference[i]);
        sum += difference * difference;
    }
    return sum;
}
