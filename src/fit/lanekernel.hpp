#pragma once

#include <cstddef>

// Scores up to eight candidate curves at once, one per lane, over all
// samples. Plain data only: the kernels are built several times with
// different instruction sets, and must share no inline code with the rest.

inline constexpr int lanecount = 8;

struct laneinput {
    // Per sample: time since the first sample, observed value, and the
    // slope term slope·t formed in float and widened.
    const float* elapsed = nullptr;
    const float* observed = nullptr;
    const double* slopeterm = nullptr;
    std::size_t samplecount = 0;

    // exp(-rate·t) of lane j at sample i is decay[i·decaystride + j] when
    // each lane has its own rate, decay[i·decaystride] when all share one.
    const double* decay = nullptr;
    std::size_t decaystride = 0;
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
    // Each lane's sum of squares in ascending sample order, unless abandoned.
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
