#pragma once

#include <cstddef>

// Scores up to eight candidate curves at once, one per lane, over all
// samples. Plain data only: the kernels are built several times with
// different instruction sets, and must share no inline code with the rest.

inline constexpr int lanecount = 8;

struct laneinput {
    // Per sample: time since the first sample and observed value.
    const float* elapsed = nullptr;
    const float* observed = nullptr;
    // The samples of this call, [first, last): a long contour is scored in
    // pieces, each lane's sum carried from one piece to the next.
    std::size_t first = 0;
    std::size_t last = 0;

    // exp(-rate·t) of lane j at sample i is decay[j][i - first]; when
    // sharedrate is set every lane reads decay[0].
    const double* decay[lanecount] = {};
    bool sharedrate = false;

    // What the candidates share: their slope and the state every curve
    // starts in. Each lane's own height and rate.
    float slope = 0.0f;
    float level = 0.0f;
    float velocity = 0.0f;
    float acceleration = 0.0f;
    float height[lanecount] = {};
    float rate[lanecount] = {};

    // Lanes in use, one bit each.
    unsigned usedlanes = 0;
    // The lanes may stop once every used lane's running sum has reached its
    // limit: squares are never negative, so none of them can end below it.
    double abandonat[lanecount] = {};
};

struct laneoutput {
    // Each lane's running sum of squares in ascending sample order: carried
    // in from the samples before `first`, carried out through `last`,
    // unless abandoned.
    double sums[lanecount] = {};
    bool abandoned = false;
};

using lanekernel = void (*)(const laneinput&, laneoutput&);

// Built for the baseline instruction set of the target.
void scorelanesbaseline(const laneinput& input, laneoutput& output);

#if defined(__x86_64__)
// Built with AVX2 and without FMA; only for processors that have AVX2.
void scorelanesavx2(const laneinput& input, laneoutput& output);
#endif
