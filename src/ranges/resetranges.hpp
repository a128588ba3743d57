#pragma once

#include <optional>
#include <string>

#include "ranges/recommendedranges.hpp"

// What the command line chose: a range given, or the recommended one for
// the unit of each directory's data.
struct rangechoice {
    struct range {
        double min = 0, max = 0;
    };
    std::optional<range> slope, offset, rate;
    std::optional<bool> holdrate;
};

// What became of a directory: left alone and why (`refusal`: "config file
// not found", "data file names no unit: give --slope, --offset and
// --rate", ...), or its config not written, replaced as a whole
// (`writeerror`, the errno value); both empty when it holds the ranges.
struct resetoutcome {
    std::string refusal;
    int writeerror = 0;
};

// Sets the ranges (the first seven numbers) of `directory`'s config, the
// chosen ones or those recommended for the unit its data file names, in
// stored numbers (the unit's amounts times its scale; rates as they are).
// The starting state and every other byte of the file are kept; a config
// that already holds them is left as it is.
resetoutcome resetranges(const std::string& directory, const rangechoice& choice);
