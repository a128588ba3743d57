/*
 * Runs one phase's grid through a phasescorer and writes the result to `best`, with a cache from
 * the caller, one made for the call, or one kept between calls by the closure. The kernel is a
 * plain function pointer, picked at run time by what the processor supports.
 */
#include "fit/fastscoregrid.hpp"

#include <memory>
#include <optional>

#include "fit/phasescorer.hpp"
#include "numbers.hpp"

void fastscoregrid(const searchframe& frame, const searchgrid& grid, searchbest& best, lanekernel kernel,
                   ratecache& cache, scoringpath path, scoringcounts* counts)
{
    // An empty axis or a frame without samples leaves both `best` and `counts` as they were.
    if (grid.slopes.empty() || grid.offsets.empty() || grid.rates.empty() || frame.times.empty())
        return;
    phasescorer scorer(frame, grid, kernel, best, cache);
    best = scorer.run(path);
    if (counts != nullptr) {
        // Added, not assigned, so one `counts` can total several phases: 10 slopes, 20 offsets and
        // 30 rates add 6000.
        counts->candidates +=
            static_cast<double>(grid.slopes.size() * grid.offsets.size() * grid.rates.size());
        counts->scored += scorer.counts().scored;
        counts->completed += scorer.counts().completed;
    }
}

void fastscoregrid(const searchframe& frame, const searchgrid& grid, searchbest& best, lanekernel kernel,
                   scoringcounts* counts)
{
    ratecache cache(frame);
    fastscoregrid(frame, grid, best, kernel, cache, scoringpath::chosen, counts);
}

gridscorer fastscorer(lanekernel kernel, scoringpath path)
{
    // A gridscorer is copied; the copies share the fit's one cache.
    auto cache = std::make_shared<std::optional<ratecache>>();
    return [kernel, path, cache](const searchframe& frame, const searchgrid& grid, searchbest& best) {
        // The first call finds the optional empty; later, a frame the cache does not serve
        // replaces it, dropping what earlier phases left. Nothing locks it, so copies must take
        // turns.
        if (!*cache || !(*cache)->serves(frame))
            cache->emplace(frame);
        fastscoregrid(frame, grid, best, kernel, **cache, path);
    };
}

lanekernel bestlanekernel()
{
#if defined(__x86_64__)
    // Static, so the processor is asked only once.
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
    // Listed only where supported, as AVX2 instructions fault on other processors.
    if (__builtin_cpu_supports("avx2"))
        kernels.push_back({"avx2", scorelanesavx2});
#endif
    return kernels;
}
