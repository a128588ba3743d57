/*
 * Fits the syllables of one utterance together and turns the outcome into the module's results.
 * The voiced frames are picked first, then the chained walk and the joint fit both run over the
 * same syllables. The chained walk decides which syllables failed, and the joint outcome gives the
 * others their start, figures and curve. All the vectors run parallel to the input, so one index
 * means the same syllable in each.
 */
#include "fitjoint.hpp"

#include "joint/chainfirst.hpp"
#include "joint/jointresult.hpp"
#include "joint/jointsearch.hpp"

std::vector<fitted> fitutterancejoint(std::span<const framespan> syllables, const fitsettings& settings,
                                      std::optional<double> maxgap, double penalty)
{
    std::vector<voicedcontour> voiced;
    voiced.reserve(syllables.size());
    for (const framespan& frames : syllables)
        voiced.push_back(voicedframes(frames.times, frames.values, settings.unvoiced));
    std::vector<jointsyllable> joint(syllables.size());
    for (std::size_t i = 0; i < syllables.size(); ++i) {
        const contour& data = voiced[i].data;
        jointsyllable& s = joint[i];
        s.config = settings.config;
        s.config.initial = settings.start.value_or(
            motionstate{data.observed.empty() ? 0.0f : data.observed.front(), 0.0f, 0.0f});
        // A refused syllable is fitted by neither walk; its times are not
        // compared, as fit_utterance compares none.
        if (voiced[i].refusal.empty()) {
            // Copied, not moved: the voiced contours are read again when the results are filled.
            s.times = data.times;
            s.observed = data.observed;
        }
    }
    const std::vector<chainedsyllable> chained = fitchain(joint, maxgap);
    const jointoutcome outcome = fitjoint(joint, {maxgap, penalty});

    std::vector<fitted> fits(syllables.size());
    for (std::size_t i = 0; i < syllables.size(); ++i) {
        fitted& fit = fits[i];
        const jointpart& part = outcome.parts[i];
        // Taken from the joint walk before the early exits, so refused and failed syllables carry
        // a decision too.
        fit.chain = part.start.decision;
        if (!voiced[i].refusal.empty()) {
            fit.refusal = voiced[i].refusal;
            continue;
        }
        fit.times = voiced[i].data.times;
        fit.values = voiced[i].data.observed;
        fit.started = !fit.values.empty();
        fit.status = chained[i].fit.status;
        // A syllable that failed in the chain gets no figures or curve, and its start is the
        // chain's.
        if (fit.status != failure::none) {
            fit.start = chained[i].initial;
            continue;
        }
        contourfit result = jointresult(joint[i], part);
        fit.start = part.initial;
        fit.figures = result.figures;
        fit.curve = std::move(result.curve);
    }
    return fits;
}
