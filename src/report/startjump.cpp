/*
 * Parses two text fields strictly, so that trailing characters, an infinity or a NaN count as no
 * value, then turns them into an unsigned distance by a rescaling or a logarithm, as the unit
 * asks.
 */
#include "report/startjump.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

std::optional<double> number(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<double> jumpsemitones(const std::string& startlevel, const std::string& jump,
                                    const valueunit& unit)
{
    const std::optional<double> level = number(startlevel);
    const std::optional<double> difference = number(jump);
    if (!level || !difference)
        return std::nullopt;
    if (unit.name == "st")
        return std::fabs(*difference / unit.scale);
    // A level of 200 and a jump of 100 give first = 100, and 12·log2(2) = 12 semitones.
    const double first = *level - *difference;
    if (*level <= 0 || first <= 0)
        return std::nullopt;
    return std::fabs(12.0 * std::log2(*level / first));
}
