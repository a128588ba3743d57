#include "learn/chainedfits.hpp"

#include <atomic>
#include <thread>

#include "fit/searchtarget.hpp"
#include "model/getfinalstate.hpp"
#include "model/qta.hpp"

namespace {

void fitutterance(const corpus& data, const utterancespan& span, const learnranges& ranges,
                  std::optional<double> maxgap, std::vector<chainedfit>& out)
{
    std::optional<predecessor> before;
    for (std::size_t row = span.begin; row < span.end; ++row) {
        const syllable& entry = data.syllables[row];
        if (!entry.leftout.empty()) {
            before = predecessor{true, {}, 0.0f};
            continue;
        }
        const contour& samples = entry.data;
        chainedfit& fit = out[row];
        fit.start = startafter(before, samples.times.front(), maxgap);
        fitconfig config;
        config.slopemin = ranges.slopemin;
        config.slopemax = ranges.slopemax;
        config.heightmin = ranges.offsetmin;
        config.heightmax = ranges.offsetmax;
        config.ratemin = ranges.ratemin;
        config.ratemax = ranges.ratemax;
        config.initial = fit.start == startreason::carried
                             ? carriedbytext(before->finalstate)
                             : motionstate{samples.observed.front(), 0.0f, 0.0f};
        const searchoutcome outcome = searchtarget(config, samples);
        if (outcome.status != searchstatus::found) {
            before = predecessor{true, {}, 0.0f};
            continue;
        }
        fit.found = true;
        fit.best = outcome.best;
        fit.error = outcome.besterror;
        const std::vector<float> curve = qta(samples.times, outcome.best, config.initial);
        before = predecessor{false, getfinalstate(curve, samples.times), samples.times.back()};
    }
}

} // namespace

std::vector<chainedfit> chainedfits(const corpus& data, const learnranges& ranges,
                                    std::optional<double> maxgap, int jobs)
{
    std::vector<chainedfit> out(data.syllables.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t u; (u = next.fetch_add(1)) < data.utterances.size();)
            fitutterance(data, data.utterances[u], ranges, maxgap, out);
    };
    {
        std::vector<std::jthread> threads;
        for (int j = 1; j < jobs; ++j)
            threads.emplace_back(work);
        work();
    }
    return out;
}
