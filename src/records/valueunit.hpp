#pragma once

#include <cmath>
#include <string>

// The unit a run's values are in, as its data file's header names it. The
// stored numbers are the unit's amounts times `scale` (semitones as tenths:
// "st", 10), so that the search's fixed steps resolve the unit finely; the
// result file holds them as stored. Semitones count from `reference` Hz.
struct valueunit {
    // "Hz" or "st"; empty when the data file does not say.
    std::string name;
    double scale = 1;
    // Hz at 0 st; 0 for Hz and when unknown.
    double reference = 0;
    // The recording's pitch range in Hz, as the extraction analysed it; 0
    // when unknown.
    double floor = 0;
    double ceiling = 0;
};

// A stored slope, height, level, velocity, acceleration, rmse or value in
// the unit itself (a rate or correlation is never scaled): the quotient in
// double, rounded to float, as the report's page computes it too.
inline float inunit(float stored, const valueunit& unit)
{
    return static_cast<float>(static_cast<double>(stored) / unit.scale);
}

// A stored value (not a slope) in Hz, in double: itself for Hz, the
// reference times 2 to the power of its semitones / 12 for st. Not a
// number for an unknown unit or st without a reference.
inline double inhertz(double stored, const valueunit& unit)
{
    if (unit.name == "Hz")
        return stored / unit.scale;
    if (unit.name == "st" && unit.reference > 0)
        return unit.reference * std::exp2(stored / unit.scale / 12.0);
    return std::nan("");
}
