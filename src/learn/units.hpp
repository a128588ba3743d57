#pragma once

#include <optional>
#include <string>
#include <vector>

#include "learn/corpus.hpp"
#include "learn/runlist.hpp"

// The unit of a list's values, the one place learn/ reads it: the `unit`
// and `scale` columns when the list has them (the same on every line),
// else the unit the data files' headers name, else values as given (Hz,
// scale 1). Stored values are the unit times the
// scale (tenths of a semitone: st with scale 10).
struct listunit {
    std::string unit = "Hz";
    double scale = 1.0;
    // Whether the list named them (then the output names them too).
    bool named = false;
};

struct unitreading {
    std::string error;
    listunit unit;
};

unitreading readunit(const runlist& list);

// The unit the data files' headers name (the extraction's "unit: st
// scale: 10 ..."), for a list that names none: the one unit and scale of
// every syllable read whose header names one (then named), an error when
// they differ, else Hz at scale 1 unnamed.
unitreading unitofdata(const std::vector<syllable>& syllables);

// The search ranges in stored values. Slopes per time unit, offsets (the
// per-syllable fits' target line at the last sample minus the last value)
// and rates per time unit.
struct learnranges {
    float slopemin = 0.0f;
    float slopemax = 0.0f;
    float offsetmin = 0.0f;
    float offsetmax = 0.0f;
    float ratemin = 0.0f;
    float ratemax = 0.0f;
};

// The ranges recommended for speech in the unit (recommendedranges: the
// extraction's defaults), in its stored values: the slopes and offsets
// times the scale; Hz for a unit other than st.
learnranges defaultranges(const listunit& unit);
