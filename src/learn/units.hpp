#pragma once

#include <optional>
#include <string>

#include "learn/runlist.hpp"

// The unit of a list's values, the one place learn/ reads it: the `unit`
// and `scale` columns when the list has them (the same on every line),
// else values as given (Hz, scale 1). Stored values are the unit times the
// scale (tenths of a semitone: st with scale 10).
struct valueunit {
    std::string unit = "Hz";
    double scale = 1.0;
    // Whether the list named them (then the output names them too).
    bool named = false;
};

struct unitreading {
    std::string error;
    valueunit unit;
};

unitreading readunit(const runlist& list);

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

// The recommended ranges of the unit, in its stored values: in Hz slopes
// -400..400 Hz/s and offsets -30..30 Hz; in semitones -100..100 st/s and
// -10..10 st; rates 1..150/s in both.
learnranges defaultranges(const valueunit& unit);
