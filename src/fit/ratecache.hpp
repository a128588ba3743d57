#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "fit/errorbound.hpp"
#include "fit/searchgrid.hpp"

// The samples' times since the first, as the curve measures them: one
// float subtraction each.
std::vector<float> elapsedtimes(std::span<const float> times);

// What one phase leaves for the fit's next: its distinct rates, each one's
// exponentials over the whole contour when the phase tabled it whole, and
// each one's bound when the phase made one.
struct leftrates {
    std::vector<float> rates;
    // rates.size() columns of every sample, null for a table in pieces;
    // a column is valid where `filled` says so.
    std::unique_ptr<double[]> decay;
    std::vector<char> filled;
    std::vector<std::optional<ratebound>> bounds;
};

// What the phases of one fit share: the samples' elapsed times, what the
// bound needs of the samples, and what the last phase left. A held rate is
// in both phases, and the fine grid's rates meet some coarse ones; their
// exponentials and bounds are then made once. Made for one frame, and
// holds copies of what it depends on, so that a frame with other samples
// or another start is never served.
class ratecache {
  public:
    explicit ratecache(const searchframe& frame);

    // Whether this frame has the same elapsed times, observed values and
    // starting state (equal bits) as the one the cache was made for.
    bool serves(const searchframe& frame) const;

    const std::vector<float>& elapsed() const { return times; }
    const samplescale& scale() const { return samples; }

    const leftrates& left() const { return last; }
    // Replaces what the last phase left.
    void leave(leftrates rates) { last = std::move(rates); }

  private:
    std::vector<float> observed;
    motionstate initial;
    std::vector<float> times;
    samplescale samples;
    leftrates last;
};
