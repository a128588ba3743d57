#pragma once

#include <cstddef>

#include "fit/scoregrid.hpp"

// The best candidate of a phase whose candidates are not scored in order,
// with the place of the best in scoring order (slope outermost, rate
// innermost). A candidate wins with a smaller error, or with an equal
// error and an earlier place: exactly the candidate that scoring in order
// and keeping the first of equal errors would keep. An error that is not a
// number never wins.
class rankedbest {
  public:
    // Places count from 1; the carried best (from an earlier phase, or the
    // starting error) stands at place 0, before every candidate, so no tie
    // takes its place. `samplecount` is the contour's, for the thresholds.
    rankedbest(const searchbest& carried, std::size_t samplecount);

    const searchbest& best() const { return current; }

    void offer(const gridpoint& point, float error, std::size_t place);

    // The running sum of squares (in double) from which the candidate at
    // `place` can no longer win: its error, rounded to float, then reaches
    // the best error, or passes it for a candidate placed before the best.
    double limit(std::size_t place) const { return place < bestplace ? limitbefore : limitafter; }

    // The same limit as the distance a curve must keep from the observed
    // values (see reachthreshold), for the error bound.
    double threshold(std::size_t place) const { return place < bestplace ? thresholdbefore : thresholdafter; }

  private:
    void set(const searchbest& best, std::size_t place);

    std::size_t samples;
    searchbest current;
    std::size_t bestplace = 0;
    double limitbefore = 0.0;
    double limitafter = 0.0;
    double thresholdbefore = 0.0;
    double thresholdafter = 0.0;
};
