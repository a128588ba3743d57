#pragma once

#include <cstddef>

// The per-sample part of a rate's bound (errorbound.hpp): its nine sums over
// a run of samples. Plain data only, like the lane kernels: built once per
// instruction set, sharing no inline code with the rest.

struct boundsamples {
    const float* elapsed = nullptr;
    const float* observed = nullptr;
    // The kernel's own exp(-rate·t) at each sample.
    const double* decay = nullptr;
    std::size_t count = 0;
    // The rate and the starting state's terms (ratesums).
    double rate = 0.0, level = 0.0, lineart = 0.0, squaret = 0.0;
    double levelmagnitude = 0.0, lineartmagnitude = 0.0, squaretmagnitude = 0.0;
};

// What the samples add to each sum; their order within is the kernel's, as
// the bound covers any order.
struct boundtotals {
    double rr = 0.0, rm = 0.0, rb = 0.0, mm = 0.0, mb = 0.0, bb = 0.0;
    double constantsq = 0.0, slopesq = 0.0, heightsq = 0.0;
    double largestdecay = 0.0;
};

using boundsumskernel = boundtotals (*)(const boundsamples&);

boundtotals boundsumsbaseline(const boundsamples& samples);

#if defined(__x86_64__)
// Built with AVX2 and without FMA; only for processors that have AVX2.
boundtotals boundsumsavx2(const boundsamples& samples);
#endif
