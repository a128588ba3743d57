/*
 * Measures how well learnt targets predict utterances they were not learnt from. A fold builder
 * splits the utterance indices into held-out and training lists; evaluate then learns from one
 * list, predicts the other and gathers sums and counts in a tally. Means and roots are taken only
 * when a row is written, so the totals over the folds come from adding tallies, not from averaging
 * rows.
 */
#include "learn/evaluation.hpp"

#include <cmath>
#include <map>

#include "files/writeoutput.hpp"
#include "fit/correlation.hpp"
#include "learn/predictcorpus.hpp"
#include "learn/targetstable.hpp"
#include "text/categorylabel.hpp"

namespace {

// Holds sums beside the counts they are divided by. The sample counts are separate because the
// prediction, the chained fits and the training can each cover a different set of samples.
struct tally {
    std::size_t utterances = 0;
    std::size_t syllables = 0;
    std::size_t samples = 0;
    double sum = 0.0;
    std::size_t fittedsamples = 0;
    double fittedsum = 0.0;
    double correlations = 0.0;
    std::size_t correlated = 0;
    std::size_t trainsamples = 0;
    double trainsum = 0.0;
    std::size_t notarget = 0;

    void add(const tally& other)
    {
        utterances += other.utterances;
        syllables += other.syllables;
        samples += other.samples;
        sum += other.sum;
        fittedsamples += other.fittedsamples;
        fittedsum += other.fittedsum;
        correlations += other.correlations;
        correlated += other.correlated;
        trainsamples += other.trainsamples;
        trainsum += other.trainsum;
        notarget += other.notarget;
    }
};

// Takes the root of the summed squares over the samples together, so longer parts weigh more. Sums
// of 6 and 2 over two samples each give sqrt(8 / 4) = 1.41, while the mean of the two separate
// roots would be 1.37. No samples give an empty field, which avoids a division by zero.
std::string pooled(double sum, std::size_t samples)
{
    if (samples == 0)
        return "";
    return resultnumber(static_cast<float>(std::sqrt(sum / static_cast<double>(samples))));
}

std::string row(const std::string& scope, const std::string& name, const tally& t)
{
    return scope + "\t" + name + "\t" + std::to_string(t.utterances) + "\t" + std::to_string(t.syllables) +
           "\t" + std::to_string(t.samples) + "\t" + pooled(t.sum, t.samples) + "\t" +
           (t.correlated > 0
                ? resultnumber(static_cast<float>(t.correlations / static_cast<double>(t.correlated)))
                : "") +
           "\t" + pooled(t.fittedsum, t.fittedsamples) + "\t" + pooled(t.trainsum, t.trainsamples) + "\t" +
           std::to_string(t.notarget) + "\n";
}

std::size_t trainingsamples(const corpus& data, const std::vector<std::size_t>& utterances)
{
    std::size_t samples = 0;
    for (const std::size_t u : utterances)
        for (std::size_t r = data.utterances[u].begin; r < data.utterances[u].end; ++r)
            if (data.syllables[r].leftout.empty())
                samples += data.syllables[r].data.times.size();
    return samples;
}

} // namespace

std::vector<fold> numberedfolds(const corpus& data, int k)
{
    std::vector<fold> folds(static_cast<std::size_t>(k));
    for (std::size_t f = 0; f < folds.size(); ++f)
        folds[f].name = std::to_string(f);
    // With k = 3 and five utterances, fold 0 holds out 0 and 3 and trains on 1, 2 and 4. A k above
    // the number of utterances leaves some folds with nothing held out.
    for (std::size_t u = 0; u < data.utterances.size(); ++u)
        for (std::size_t f = 0; f < folds.size(); ++f)
            (u % folds.size() == f ? folds[f].heldout : folds[f].training).push_back(u);
    return folds;
}

std::vector<fold> columnfolds(const corpus& data, const std::string& column, std::string& error)
{
    const int index = columnindex(data.list, column);
    if (index < 0) {
        error = "the list has no column " + column;
        return {};
    }
    std::map<std::string, std::vector<std::size_t>> values;
    std::vector<std::string> of(data.utterances.size());
    for (std::size_t u = 0; u < data.utterances.size(); ++u) {
        of[u] = categorylabel(data.list.rows[data.utterances[u].begin][static_cast<std::size_t>(index)]);
        values[of[u]].push_back(u);
    }
    std::vector<fold> folds;
    // Walking the map gives each distinct label once, in byte order. If the column holds a single
    // value, its one fold has no training utterances.
    for (const auto& [value, unused] : values) {
        fold f;
        f.name = value;
        for (std::size_t u = 0; u < data.utterances.size(); ++u)
            (of[u] == value ? f.heldout : f.training).push_back(u);
        folds.push_back(std::move(f));
    }
    return folds;
}

std::string evaluate(const corpus& data, const std::vector<fold>& folds, const std::vector<chainedfit>& fits,
                     const learnsettings& settings)
{
    std::string text =
        "scope\tfold\tutterances\tsyllables\tsamples\trmse\tcorrelation\tchainedrmse\ttrainrmse\tnotarget\n";
    tally all;
    for (const fold& f : folds) {
        const learnoutcome learnt = learntargets(data, f.training, fits, settings);
        std::vector<std::optional<target>> targets = learnt.targets;
        // The prediction uses the targets as printedtarget returns them, whereas the training
        // error is taken from the learning's own total.
        for (std::optional<target>& goal : targets)
            if (goal)
                goal = printedtarget(*goal);
        const std::vector<predictedsyllable> predicted =
            predictcorpus(data, f.heldout, targets, settings.maxgap);
        tally t;
        t.trainsum = learnt.total;
        t.trainsamples = trainingsamples(data, f.training);
        for (const std::size_t u : f.heldout) {
            ++t.utterances;
            std::vector<float> observed;
            std::vector<float> curve;
            for (std::size_t r = data.utterances[u].begin; r < data.utterances[u].end; ++r) {
                const syllable& entry = data.syllables[r];
                if (!entry.leftout.empty())
                    continue;
                if (!predicted[r].predicted) {
                    ++t.notarget;
                    continue;
                }
                ++t.syllables;
                t.samples += entry.data.times.size();
                t.sum += static_cast<double>(predicted[r].error);
                observed.insert(observed.end(), entry.data.observed.begin(), entry.data.observed.end());
                curve.insert(curve.end(), predicted[r].curve.begin(), predicted[r].curve.end());
                // Only syllables that were also predicted reach this point, which keeps
                // chainedrmse comparable with rmse; those without a fit drop out of its sample
                // count.
                if (fits[r].found) {
                    t.fittedsum += static_cast<double>(fits[r].error);
                    t.fittedsamples += entry.data.times.size();
                }
            }
            if (!observed.empty()) {
                const float r = correlation(observed, curve);
                // One value that is not finite would spoil the sum for the whole fold, so such an
                // utterance is left out of the mean.
                if (std::isfinite(r)) {
                    t.correlations += static_cast<double>(r);
                    ++t.correlated;
                }
            }
        }
        text += row("fold", f.name, t);
        // An utterance that trains in several folds counts once for each of them in the trainrmse
        // of the final row.
        all.add(t);
    }
    text += row("all", "", all);
    return text;
}
