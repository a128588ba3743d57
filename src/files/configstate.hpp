#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The text of a configuration file with its 8th, 9th and 10th
// whitespace-separated fields (the initial level, velocity and
// acceleration) replaced by `state`, every other byte kept as it was: line
// ends, spacing and whatever follows the tenth field. Empty when the text
// has fewer than ten fields.
std::optional<std::string> replaceinitialstate(std::string_view config,
                                               const std::array<std::string, 3>& state);

// The same with the 1st to 7th fields (the ranges and ratefixed) replaced
// by `ranges`, the starting state and every other byte kept.
std::optional<std::string> replaceranges(std::string_view config, const std::array<std::string, 7>& ranges);
