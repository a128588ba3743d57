#include "fit/correlation.hpp"

#include <cmath>

#include "fit/searchconstants.hpp"
#include "numbers.hpp"

float correlation(std::span<const float> observed, std::span<const float> curve)
{
    const std::size_t n = observed.size();
    const float count = static_cast<float>(n);

    // Each mean is a sum of quotients, not one division of the sum: the two
    // differ in the last bits, and the addend only matters where they do.
    float observedmean = 0.0f;
    float curvemean = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        observedmean += observed[i] / count;
        curvemean += curve[i] / count;
    }

    float observedsquares = 0.0f;
    float curvesquares = 0.0f;
    float products = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const float observeddeviation = (observed[i] - observedmean) + correlationaddend;
        const float curvedeviation = (curve[i] - curvemean) + correlationaddend;
        observedsquares += observeddeviation * observeddeviation;
        curvesquares += curvedeviation * curvedeviation;
        products += observeddeviation * curvedeviation;
    }

    const float numerator = products * products;
    const float denominator = observedsquares * curvesquares;
    const float squared = numerator / denominator;
    // The double root rounded to float is the correctly rounded float root.
    return static_cast<float>(std::sqrt(static_cast<double>(squared)));
}
