#pragma once

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "fit/decaytable.hpp"
#include "fit/errorbound.hpp"
#include "fit/fastscoregrid.hpp"
#include "fit/lanekernel.hpp"
#include "fit/rankedbest.hpp"
#include "fit/scoregrid.hpp"

// Whether a phase is better scored in order, every candidate by the lanes
// and none bounded: when the table holds the whole contour and the phase's
// lane groups (the candidates of one slope, eight at a time) are at most
// two more than its distinct rates. Bounding costs about one pass over the
// samples per distinct rate, and a few groups scored outright, most of
// them stopping early, cost no more.
bool scoresinorder(const searchgrid& grid, std::size_t distinctrates, bool wholetable);

// The fast scoring of one phase's grid (see fastscoregrid). Bounded, in
// stages that hand their results on: a bound per distinct rate, then per
// slope its heights and a lower bound per row, then the likeliest
// candidate scored first so that the limits are tight from the start,
// then every other candidate that its bound does not rule out. Or, on a
// small grid, in order without bounds. Needs a grid with at least one
// value of each coordinate and at least one sample; `cache` must serve the
// frame.
class phasescorer {
  public:
    phasescorer(const searchframe& frame, const searchgrid& grid, lanekernel kernel,
                const searchbest& carried, ratecache& cache);

    // Scores the phase once, by `path`, and leaves its rates' exponentials
    // and bounds in the cache for the fit's next phase; the best of the
    // carried best and the grid.
    searchbest run(scoringpath path = scoringpath::chosen);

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

    // Every candidate in scoring order, eight at a time.
    void scoreinorder();

    // The stages of the bounded path, in the order run() calls them.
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
    void scoregroups(std::span<lanegroup> groups);
    void scoregroup(lanegroup& group, std::size_t first, std::size_t last);
    gridpoint pointof(const lanegroup& group, int lane) const;

    ratecache& cache;
    const searchframe& frame;
    const searchgrid& grid;
    lanekernel kernel;
    std::size_t samplecount;
    decaytable table;
    rankedbest ranked;
    scoringcounts tally;
};
