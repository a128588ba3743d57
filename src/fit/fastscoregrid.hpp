#pragma once

#include <string_view>
#include <vector>

#include "fit/lanekernel.hpp"
#include "fit/ratecache.hpp"
#include "fit/scoregrid.hpp"

// How much of a grid was scored, for the benchmark: candidates in the grid,
// candidates given to the kernel, and those it scored to the last sample.
struct scoringcounts {
    double candidates = 0;
    double scored = 0;
    double completed = 0;
};

// How a phase is scored: as scoresinorder (phasescorer.hpp) chooses, or,
// for the tests, bounded or in order whatever the grid.
enum class scoringpath { chosen, bounded, inorder };

// The same scoring as scoregrid, bit for bit: the same winner and error for
// every grid. A candidate whose error bound (errorbound.hpp) already reaches
// the best error is not scored at all; each exponential is taken once per
// rate and sample instead of once per candidate, eight candidates share one
// pass over the samples, and a group stops early once none of its
// candidates can still win. A small grid is scored in order without
// bounds, which then cost more than they save. What a rate needs is taken
// from `cache`, and left there for the fit's next phase.
void fastscoregrid(const searchframe& frame, const searchgrid& grid, searchbest& best, lanekernel kernel,
                   ratecache& cache, scoringpath path = scoringpath::chosen, scoringcounts* counts = nullptr);

// The same with a cache of its own.
void fastscoregrid(const searchframe& frame, const searchgrid& grid, searchbest& best, lanekernel kernel,
                   scoringcounts* counts = nullptr);

// fastscoregrid for the phases of one fit, with one cache for them all.
gridscorer fastscorer(lanekernel kernel, scoringpath path = scoringpath::chosen);

// The fastest kernel this processor can run.
lanekernel bestlanekernel();

struct namedkernel {
    std::string_view name;
    lanekernel kernel;
};

// Every kernel this processor can run, the baseline first.
std::vector<namedkernel> runnablelanekernels();
