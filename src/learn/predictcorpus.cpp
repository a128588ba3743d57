#include "learn/predictcorpus.hpp"

#include "corpus/carriedstate.hpp"
#include "fit/predictsyllable.hpp"
#include "model/tabledcurve.hpp"

std::vector<predictedsyllable> predictcorpus(const corpus& data, const std::vector<std::size_t>& utterances,
                                             const std::vector<std::optional<target>>& targets,
                                             std::optional<double> maxgap)
{
    std::vector<predictedsyllable> out(data.syllables.size());
    std::vector<double> decays;
    for (const std::size_t u : utterances) {
        const utterancespan span = data.utterances[u];
        std::optional<predecessor> before;
        for (std::size_t row = span.begin; row < span.end; ++row) {
            const syllable& entry = data.syllables[row];
            predictedsyllable& result = out[row];
            const bool hastarget = entry.category >= 0 &&
                                   static_cast<std::size_t>(entry.category) < targets.size() &&
                                   targets[static_cast<std::size_t>(entry.category)].has_value();
            if (!entry.leftout.empty()) {
                before = predecessor{true, {}, 0.0f};
                continue;
            }
            const contour& samples = entry.data;
            result.start = startafter(before, samples.times.front(), maxgap);
            if (!hastarget) {
                before = predecessor{true, {}, 0.0f};
                continue;
            }
            const target goal = *targets[static_cast<std::size_t>(entry.category)];
            const motionstate initial = result.start == startreason::carried
                                            ? carriedstate(before->finalstate)
                                            : motionstate{samples.observed.front(), 0.0f, 0.0f};
            decays.resize(samples.times.size());
            tabledecays(samples.times, goal.rate, decays);
            result.curve.resize(samples.times.size());
            const syllablefit fit =
                predictsyllable(samples.times, samples.observed, goal, initial, decays, result.curve);
            result.predicted = true;
            result.error = fit.error;
            before = predecessor{false, fit.finalstate, samples.times.back()};
        }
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
