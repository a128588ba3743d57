#pragma once

#include <span>
#include <vector>

#include "records/motionstate.hpp"
#include "records/target.hpp"

// The figures of a fit, the result file's first three lines: the best
// target (its height absolute, at the first sample time), the state the
// fitted curve ends in, and the two fit measures.
struct fitsummary {
    target best;
    motionstate finalstate;
    float rmse = 0.0f;
    float correlation = 0.0f;
};

// What a result file receives: the figures, and the sample times and the
// fitted curve, borrowed from the run, one value of each per sample.
struct fitresult : fitsummary {
    std::span<const float> times;
    std::span<const float> curve;

    int samplecount() const { return static_cast<int>(times.size()); }
};

// A result file as read back: the figures of its first three lines, and its
// curve lines.
struct savedresult : fitsummary {
    std::vector<float> times;
    std::vector<float> curve;
};
