#pragma once

#include <string_view>
#include <vector>

#include "fit/lanekernel.hpp"
#include "fit/scoregrid.hpp"

// How much of a grid was scored, for the benchmark: candidates in the grid,
// candidates given to the kernel, and those it scored to the last sample.
struct scoringcounts {
    double candidates = 0;
    double scored = 0;
    double completed = 0;
};

// The same scoring as scoregrid, bit for bit: the same winner and error for
// every grid. A candidate whose error bound (errorbound.hpp) already reaches
// the best error is not scored at all; each exponential is taken once per
// rate and sample instead of once per candidate, eight candidates share one
// pass over the samples, and a group stops early once none of its
// candidates can still win.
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
