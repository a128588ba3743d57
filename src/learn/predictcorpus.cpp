/*
 * Runs the targets forward over the chosen utterances, each syllable's curve beginning where the
 * walk says. walkchain drives the order and calls the step below, which computes the curve, stores
 * it under the syllable's row and hands back the link the next syllable may carry on from. The
 * steps share one decay buffer, so they must run one after another.
 */
#include "learn/predictcorpus.hpp"

#include "corpus/chainwalk.hpp"
#include "fit/predictsyllable.hpp"
#include "model/tabledcurve.hpp"

std::vector<predictedsyllable> predictcorpus(const corpus& data, const std::vector<std::size_t>& utterances,
                                             const std::vector<std::optional<target>>& targets,
                                             std::optional<double> maxgap)
{
    std::vector<predictedsyllable> out(data.syllables.size());
    std::vector<double> decays;
    const auto opening = [&](std::size_t row) { return openingof(data.syllables[row]); };
    const auto step = [&](std::size_t row, const chainstart& start, chainlink& leaves) {
        const syllable& entry = data.syllables[row];
        predictedsyllable& result = out[row];
        // Stored before the early returns, so a row without a curve still tells how it was
        // started.
        result.start = start.decision;
        if (!entry.leftout.empty())
            return true;
        // The sign is tested before the cast, which would turn a negative category into a huge
        // index.
        const bool hastarget = entry.category >= 0 &&
                               static_cast<std::size_t>(entry.category) < targets.size() &&
                               targets[static_cast<std::size_t>(entry.category)].has_value();
        if (!hastarget)
            return true;
        const target goal = *targets[static_cast<std::size_t>(entry.category)];
        const contour& samples = entry.data;
        decays.resize(samples.times.size());
        tabledecays(samples.times, goal.rate, decays);
        result.curve.resize(samples.times.size());
        const syllablefit fit =
            predictsyllable(samples.times, samples.observed, goal, start.state, decays, result.curve);
        result.predicted = true;
        result.error = fit.error;
        leaves = chainlink{false, fit.finalstate, samples.times.back()};
        return true;
    };
    for (const std::size_t u : utterances) {
        // A fresh link for each utterance: nothing is carried across its boundary.
        std::optional<chainlink> before;
        walkchain(data.utterances[u].begin, data.utterances[u].end, before, maxgap, opening, step);
    }
    return out;
}

std::vector<std::size_t> allutterances(const corpus& data)
{
    std::vector<std::size_t> all(data.utterances.size());
    for (std::size_t u = 0; u < all.size(); ++u)
        all[u] = u;
    return all;
}
