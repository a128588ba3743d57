/*
 * Scores a grid the direct way: each candidate gets its full curve from qta and its error from
 * sse, and a strictly smaller error replaces best, which may already hold an earlier grid's
 * winner.
 */
#include "fit/scoregrid.hpp"

#include "fit/sse.hpp"
#include "model/qta.hpp"
#include "numbers.hpp"

void scoregrid(const searchframe& frame, const searchgrid& grid, searchbest& best)
{
    for (const float slope : grid.slopes) {
        for (const float offset : grid.offsets) {
            // The height does not depend on the rate, so one value serves the whole inner loop.
            const float height = candidateheight(frame, slope, offset);
            for (const float rate : grid.rates) {
                const std::vector<float> curve = qta(frame.times, {slope, height, rate}, frame.initial);
                const float error = sse(frame.observed, curve);
                if (best.error > error)
                    best = {{slope, offset, rate}, error};
            }
        }
    }
}
