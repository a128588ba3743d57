#pragma once

// TO BE REPLACED: curvoro-batch --chain's rule of today, for contours held
// in memory. The shared restart function and carried-state function (in
// the C++ layers below, called by curvoro-batch as well) take its place
// when they exist; until then this copy follows batch/chainstart.cpp.

#include <optional>
#include <string>

#include "fitted.hpp"
#include "records/motionstate.hpp"

// What a syllable leaves for the next one of its utterance.
struct syllableend {
    bool ok = false;
    motionstate finalstate;
    float lasttime = 0.0f;
};

struct syllablestart {
    chainkind kind = chainkind::own;
    // "failed", "nonfinite", "gap", or empty.
    std::string restart;
    motionstate state;
};

// How a syllable whose first sample is (firsttime, firstvalue) starts after
// `before` (none for the first of its utterance, which starts from `own`):
// carried from the state before it as that state's six-decimal text reads
// back, or restarted at rest from its first value when the syllable before
// failed, ended in a state that is not finite, or ended more than `maxgap`
// before firsttime.
syllablestart startafter(const std::optional<syllableend>& before, const motionstate& own, float firsttime,
                         float firstvalue, std::optional<double> maxgap);

// A state as a result file writes it and a config file reads it back.
motionstate carriedstate(const motionstate& state);
