#pragma once

#include <string_view>
#include <vector>

#include "fit/lanekernel.hpp"
#include "fit/scoregrid.hpp"

// The same scoring as scoregrid, bit for bit: the same winner and error for
// every grid. Each exponential is taken once per rate and sample instead of
// once per candidate, eight candidates share one pass over the samples, and
// a group stops early once none of its candidates can still win.
// How much of a grid was scored, for the benchmark: candidates in the grid,
// candidates given to the kernel, and those it scored to the last sample.
struct scoringcounts {
    double candidates = 0;
    double scored = 0;
    double completed = 0;
};

void fastscoregrid(const searchframe& frame, const searchgrid& grid, searchbest& best, lanekernel kernel,
                   scoringcounts* counts = nullptr);

// The fastest kernel this processor can run.
lanekernel bestlanekernel();

struct namedkernel {
    std::string_view name;
    lanekernel kernel;
};

// Every kernel this processor can run, the baseline first.
std::vector<namedkernel> runnablelanekernels();
