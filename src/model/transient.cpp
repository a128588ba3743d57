#include "model/transient.hpp"

#include <cmath>

#include "numbers.hpp"

double decayfactor(float rate, float t)
{
    const float ratet = rate * t;
    return std::exp(static_cast<double>(-ratet));
}
