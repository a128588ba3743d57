#pragma once

#include <optional>
#include <vector>

#include "learn/corpus.hpp"
#include "learn/corpusadapter.hpp"
#include "learn/units.hpp"
#include "records/target.hpp"

// A syllable fitted on its own, chained: curvoro's search over the ranges,
// starting where the fitted curve before it ended (carried as its text
// reads back), as curvoro-batch --chain fits it, but in memory.
struct chainedfit {
    bool found = false;
    startreason start = startreason::own;
    target best;
    // Its sum of squared errors.
    float error = 0.0f;
};

// One per list row; rows left out are not found. Utterances are fitted
// `jobs` at a time; the results do not depend on it.
std::vector<chainedfit> chainedfits(const corpus& data, const learnranges& ranges,
                                    std::optional<double> maxgap, int jobs);
