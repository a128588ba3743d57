#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "fit/decaytable.hpp"
#include "fit/errorbound.hpp"
#include "fit/fastscoregrid.hpp"
#include "fit/lanekernel.hpp"
#include "fit/rankedbest.hpp"
#include "fit/scoregrid.hpp"

// The fast scoring of one phase's grid (see fastscoregrid), in stages that
// hand their results on: a bound per distinct rate, then per slope its
// heights and a lower bound per row, then the likeliest candidate scored
// first so that the limits are tight from the start, then every other
// candidate that its bound does not rule out. Needs a grid with at least
// one value of each coordinate and at least one sample.
class phasescorer {
  public:
    phasescorer(const searchframe& frame, const searchgrid& grid, lanekernel kernel,
                const searchbest& carried);

    // Scores the phase once; the best of the carried best and the grid.
    searchbest run();

    // What run() scored.
    const scoringcounts& counts() const { return tally; }

  private:
    // Per slope: each candidate's height (slope outermost, offset within),
    // their least and greatest, and per distinct rate a lower bound on the
    // quadratic of its row (slope outermost).
    struct slopebounds {
        std::vector<float> heights;
        std::vector<std::pair<double, double>> spans;
        std::vector<double> lowest;
    };

    // Up to eight candidates of one slope scored together, and their sums
    // so far.
    struct lanegroup {
        std::size_t slopeindex = 0;
        int used = 0;
        std::size_t offsetindex[lanecount] = {};
        std::size_t rateindex[lanecount] = {};
        std::size_t place[lanecount] = {};
        float height[lanecount] = {};
        laneoutput sums;
        bool live = true;
    };

    // The stages, in the order run() calls them.
    std::vector<ratebound> boundrates();
    slopebounds boundslopes(const std::vector<ratebound>& bounds) const;
    // The place of the candidate it scored, 0 for none.
    std::size_t scorelikeliest(const std::vector<ratebound>& bounds, const slopebounds& slopes);
    void scorerest(const std::vector<ratebound>& bounds, const slopebounds& slopes, std::size_t probe);

    // Which distinct rates may still hold a winner.
    std::vector<char> openrates(const std::vector<ratebound>& bounds, const slopebounds& slopes) const;
    // The place in the plain scoring order of the candidate with slope,
    // offset and rate indices s, j and k, counted from 1.
    std::size_t placeof(std::size_t s, std::size_t j, std::size_t k) const;
    void scoregroups(std::vector<lanegroup>& groups);
    void scoregroup(lanegroup& group, std::size_t first, std::size_t last);
    gridpoint pointof(const lanegroup& group, int lane) const;

    const searchframe& frame;
    const searchgrid& grid;
    lanekernel kernel;
    std::size_t samplecount;
    decaytable table;
    rankedbest ranked;
    scoringcounts tally;
};
