#pragma once

#include <optional>
#include <string_view>

// The search ranges of a run in the unit itself: slope in unit/s, offset in
// the unit, rate in 1/s (times in seconds).
struct searchranges {
    double slopemin = 0, slopemax = 0;
    double offsetmin = 0, offsetmax = 0;
    double ratemin = 0, ratemax = 0;
    bool holdrate = false;
};

// The ranges recommended for speech in a unit ("Hz" or "st"), the
// extraction's defaults, measured on read English (README: "Ranges for
// speech"); none for any other unit.
std::optional<searchranges> recommendedranges(std::string_view unit);
