#pragma once

#include <string_view>
#include <vector>

#include "fit/lanekernel.hpp"
#include "fit/scoregrid.hpp"

// The same scoring as scoregrid, bit for bit: the same winner and error for
// every grid. Each exponential is taken once per rate and sample instead of
// once per candidate, eight candidates share one pass over the samples, and
// a group stops early once none of its candidates can still win.
void fastscoregrid(const searchframe& frame, const searchgrid& grid, searchbest& best, lanekernel kernel);

// The fastest kernel this processor can run.
lanekernel bestlanekernel();

struct namedkernel {
    std::string_view name;
    lanekernel kernel;
};

// Every kernel this processor can run, the baseline first.
std::vector<namedkernel> runnablelanekernels();
