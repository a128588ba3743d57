#include "ranges/recommendedranges.hpp"

std::optional<searchranges> recommendedranges(std::string_view unit)
{
    // At most 5 % of plain fits of real and synthetic speech at a slope or
    // offset edge; rates to 150/s, since a rate on the top edge of a range
    // that high is an onset jump, not a range too narrow.
    if (unit == "Hz")
        return searchranges{-500, 500, -30, 30, 1, 150, false};
    if (unit == "st")
        return searchranges{-150, 150, -10, 10, 1, 150, false};
    return std::nullopt;
}
