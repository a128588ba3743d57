#include "fit/fastscoregrid.hpp"

#include "fit/phasescorer.hpp"
#include "numbers.hpp"

void fastscoregrid(const searchframe& frame, const searchgrid& grid, searchbest& best, lanekernel kernel,
                   scoringcounts* counts)
{
    if (grid.slopes.empty() || grid.offsets.empty() || grid.rates.empty() || frame.times.empty())
        return;
    phasescorer scorer(frame, grid, kernel, best);
    best = scorer.run();
    if (counts != nullptr) {
        counts->candidates +=
            static_cast<double>(grid.slopes.size() * grid.offsets.size() * grid.rates.size());
        counts->scored += scorer.counts().scored;
        counts->completed += scorer.counts().completed;
    }
}

lanekernel bestlanekernel()
{
#if defined(__x86_64__)
    static const lanekernel chosen = __builtin_cpu_supports("avx2") ? scorelanesavx2 : scorelanesbaseline;
    return chosen;
#else
    return scorelanesbaseline;
#endif
}

std::vector<namedkernel> runnablelanekernels()
{
    std::vector<namedkernel> kernels{{"baseline", scorelanesbaseline}};
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2"))
        kernels.push_back({"avx2", scorelanesavx2});
#endif
    return kernels;
}
