#include "files/readconfig.hpp"

std::optional<fitconfig> readconfig(std::FILE* stream)
{
    fitconfig config;
    // %d stops at a decimal point, so "1.0" for ratefixed gives 1 and leaves
    // ".0" to the next field; stored configurations rely on this reading.
    const int fields =
        std::fscanf(stream, "%f %f\n%f %f\n%f %f %d\n%f %f %f", &config.slopemin, &config.slopemax,
                    &config.heightmin, &config.heightmax, &config.ratemin, &config.ratemax, &config.ratefixed,
                    &config.initial.level, &config.initial.velocity, &config.initial.acceleration);
    if (fields != 10)
        return std::nullopt;
    return config;
}
