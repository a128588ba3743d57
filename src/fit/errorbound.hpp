#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "records/motionstate.hpp"

// A lower bound on the sum of squares the lane kernel computes for a
// candidate, from a few sums over the samples taken once per rate. With the
// rate and the starting state fixed, the curve in real arithmetic is affine
// in slope m and height b, so its squared distance to the observed values
// is a quadratic q(m, b); the kernel's float curve stays within a stated
// allowance of the real one. docs/errorbound.md derives every constant and
// uses the names below.
struct ratebound {
    // q(m, b) = rr - 2m·rm - 2b·rb + m²·mm + 2mb·mb + b²·bb.
    double rr = 0.0, rm = 0.0, rb = 0.0, mm = 0.0, mb = 0.0, bb = 0.0;
    // Square roots of rr, mm and bb, rounded up. q as computed is within
    // quadraticslack · (rootrr + |m|·rootmm + |b|·rootbb)² of the exact q.
    double rootrr = 0.0, rootmm = 0.0, rootbb = 0.0;
    double quadraticslack = 0.0;
    // 1 / bb, for the vertex of each row's parabola.
    double inversebb = 0.0;
    // The kernel's curve is within allowance + |m|·allowanceslope +
    // |b|·allowanceheight of the real curve, as a Euclidean distance.
    double allowance = 0.0, allowanceslope = 0.0, allowanceheight = 0.0;
    // False when a sum is not finite (huge values, infinities, NaN among
    // the samples or exponentials): then nothing of this rate is skipped.
    bool usable = false;
};

// What the bound needs of the samples whatever the rate: the observed
// values' sum of squares and the largest |t|. Taken once per phase.
struct samplescale {
    double observedsq = 0.0;
    double largesttime = 0.0;
};

samplescale scaleofsamples(const float* elapsed, const float* observed, std::size_t count);

// Collects one rate's sums sample by sample, in any order and in pieces.
class ratesums {
  public:
    ratesums(float rate, const motionstate& initial);

    // Samples with elapsed times t, observed values and the kernel's own
    // exponentials exp(-rate·t), `count` of each.
    void add(const float* elapsed, const float* observed, const double* decay, std::size_t count);

    ratebound finish(const samplescale& scale) const;

  private:
    double rate;
    double level;
    double velocity;
    // The constant part's coefficients of t and t², and the absolute
    // values that bound the rounding of each term.
    double lineart = 0.0, squaret = 0.0;
    double lineartmagnitude = 0.0, squaretmagnitude = 0.0, ratemagnitude = 0.0;
    std::size_t samples = 0;
    double rr = 0.0, rm = 0.0, rb = 0.0, mm = 0.0, mb = 0.0, bb = 0.0;
    double constantsq = 0.0, slopesq = 0.0, heightsq = 0.0;
    double largestdecay = 0.0;
};

// A rate's bound with the slope fixed: q(b) = q0 + b·(q1 + b·bb).
struct rowbound {
    double q0 = 0.0, q1 = 0.0, bb = 0.0, inversebb = 0.0;
    double root0 = 0.0, rootbb = 0.0;
    double quadraticslack = 0.0;
    double allowance0 = 0.0, allowanceheight = 0.0;
};

inline rowbound boundrow(const ratebound& rate, float slope)
{
    const double m = static_cast<double>(slope);
    const double am = std::fabs(m);
    rowbound row;
    row.q0 = rate.rr + m * (m * rate.mm - 2.0 * rate.rm);
    row.q1 = 2.0 * (m * rate.mb - rate.rb);
    row.bb = rate.bb;
    row.inversebb = rate.inversebb;
    row.root0 = rate.rootrr + am * rate.rootmm;
    row.rootbb = rate.rootbb;
    row.quadraticslack = rate.quadraticslack;
    row.allowance0 = rate.allowance + am * rate.allowanceslope;
    row.allowanceheight = rate.allowanceheight;
    return row;
}

// A lower bound on q over the heights [lo, hi] of one row, before slack.
inline double rowlowest(const rowbound& row, double lo, double hi)
{
    auto q = [&](double b) { return row.q0 + b * (row.q1 + b * row.bb); };
    if (!(row.bb > 0.0))
        return std::min(q(lo), q(hi));
    // Clearly beyond an end, the parabola is monotonic over the row; the
    // margin dwarfs the rounding of the vertex. Otherwise its minimum.
    const double vertex = -0.5 * row.q1 * row.inversebb;
    const double margin = 0x1p-40 * (std::fabs(lo) + std::fabs(hi) + std::fabs(vertex));
    if (vertex < lo - margin)
        return q(lo);
    if (vertex > hi + margin)
        return q(hi);
    return row.q0 - 0.25 * (row.q1 * row.q1) * row.inversebb;
}

// Whether the kernel's sum is sure to reach the limit for every candidate
// of the row whose height lies in [lo, hi], given the row's rowlowest.
inline bool rowcannotreach(const rowbound& row, double lowest, double lo, double hi, double threshold)
{
    constexpr double roundup = 1.0 + 0x1p-40;
    const double largest = std::max(std::fabs(lo), std::fabs(hi));
    const double scale = row.root0 + largest * row.rootbb;
    const double need = row.allowance0 + largest * row.allowanceheight + threshold;
    return lowest - row.quadraticslack * (scale * scale) >= need * need * roundup;
}

// The distance from the observed values that a curve must keep for its
// double sum of `samplecount` squares to be sure to reach `limit`.
double reachthreshold(double limit, std::size_t samplecount);

// Whether the kernel's sum for the candidate of height `height` in this row
// is sure to reach the limit whose threshold is given. Any NaN gives false.
inline bool cannotreach(const rowbound& row, float height, double threshold)
{
    // Rounding up by 2^-40 covers this evaluation's own few roundings.
    constexpr double roundup = 1.0 + 0x1p-40;
    const double b = static_cast<double>(height);
    const double q = row.q0 + b * (row.q1 + b * row.bb);
    const double scale = row.root0 + std::fabs(b) * row.rootbb;
    const double need = row.allowance0 + std::fabs(b) * row.allowanceheight + threshold;
    return q - row.quadraticslack * (scale * scale) >= need * need * roundup;
}
