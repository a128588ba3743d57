#pragma once

#include <optional>
#include <string>

#include "records/valueunit.hpp"

// How far a chained syllable's start lies from its first observed value, in
// semitones: the report flags a row whose start jumps further than
// startjumpthreshold, a carried state that does not meet the data. Not the
// same as an onset jump, which the fit itself shows (report/fitflags.hpp).
inline constexpr double startjumpthreshold = 3.0;

// The jump of a row in semitones, from its startlevel and jump fields
// (jump = startlevel minus the first observed value), stored in `unit`: the
// difference in the unit's semitones for st, 12·log2 of the ratio of the
// two levels for Hz or an unknown unit; none when the fields are empty or
// the levels not both positive.
std::optional<double> jumpsemitones(const std::string& startlevel, const std::string& jump,
                                    const valueunit& unit);
