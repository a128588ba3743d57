#pragma once

#include <cstdio>
#include <optional>
#include <vector>

#include "records/motionstate.hpp"
#include "records/target.hpp"

// A result file as read back: the figures of its four header lines and its
// curve lines.
struct savedresult {
    target best;
    motionstate finalstate;
    float rmse = 0.0f;
    float correlation = 0.0f;
    std::vector<float> times;
    std::vector<float> curve;
};

// Reads a result stream in the forms writeoutput writes (any fscanf "%f"
// form is taken, nan and inf included). Empty when the stream holds fewer
// numbers than its header and its own count say, or a count below 1.
// Memory follows the lines actually read.
std::optional<savedresult> readoutput(std::FILE* stream);
