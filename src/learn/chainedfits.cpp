/*
 * Fits each syllable of a corpus by itself, utterance by utterance, so that a fit can begin in the
 * state the previous curve reached. Threads draw utterances from a shared counter, while the walk
 * within one utterance is serial because each start depends on the link left before it. Utterances
 * cover separate rows, so the threads fill one result vector without locks.
 */
#include "learn/chainedfits.hpp"

#include <atomic>
#include <thread>

#include "corpus/chainwalk.hpp"
#include "fit/searchtarget.hpp"
#include "model/getfinalstate.hpp"
#include "model/qta.hpp"

namespace {

void fitutterance(const corpus& data, const utterancespan& span, const learnranges& ranges,
                  std::optional<double> maxgap, std::vector<chainedfit>& out)
{
    fitconfig config;
    config.slopemin = ranges.slopemin;
    config.slopemax = ranges.slopemax;
    config.heightmin = ranges.offsetmin;
    config.heightmax = ranges.offsetmax;
    config.ratemin = ranges.ratemin;
    config.ratemax = ranges.ratemax;
    std::optional<chainlink> before;
    walkchain(
        span.begin, span.end, before, maxgap, [&](std::size_t row) { return openingof(data.syllables[row]); },
        [&](std::size_t row, const chainstart& start, chainlink& leaves) {
            const syllable& entry = data.syllables[row];
            chainedfit& fit = out[row];
            // Recorded before the checks below, so a left-out row keeps its start decision too.
            fit.start = start.decision;
            if (!entry.leftout.empty())
                return true;
            const contour& samples = entry.data;
            fit.initial = start.state;
            // The config serves the whole utterance, so its initial state must be replaced for
            // each syllable before the search and the curve computation read it.
            config.initial = start.state;
            const searchoutcome outcome = searchtarget(config, samples);
            if (outcome.status != searchstatus::found)
                return true;
            fit.found = true;
            fit.best = outcome.best;
            fit.error = outcome.besterror;
            // The winning curve is computed again from the same initial state to obtain the state
            // it ends in; an early return above leaves the link as walkchain passed it.
            const std::vector<float> curve = qta(samples.times, outcome.best, config.initial);
            leaves = chainlink{false, getfinalstate(curve, samples.times), samples.times.back()};
            return true;
        });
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
