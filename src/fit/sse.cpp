#include "fit/sse.hpp"

#include "numbers.hpp"

float sse(std::span<const float> observed, std::span<const float> curve)
{
    // A double sum keeps small squares that a float sum would lose against
    // a large one; the square of a widened float is exact in double.
    double sum = 0.0;
    for (std::size_t i = 0; i < observed.size(); ++i) {
        const float difference = observed[i] - curve[i];
        const double wide = static_cast<double>(difference);
        sum += wide * wide;
    }
    return static_cast<float>(sum);
}
