/*
 * Rebuilds a fitted part's curve from its goal and initial state, then derives each figure from
 * that curve, so that figures and curve belong together.
 */
#include "joint/jointresult.hpp"

#include "fit/correlation.hpp"
#include "fit/rmse.hpp"
#include "fit/sse.hpp"
#include "model/getfinalstate.hpp"
#include "model/qta.hpp"
#include "numbers.hpp"

contourfit jointresult(const jointsyllable& syllable, const jointpart& part)
{
    contourfit fit;
    fit.point = part.point;
    fit.curve = qta(syllable.times, part.goal, part.initial);
    fit.figures.best = part.goal;
    // Summed anew from this curve instead of taken from part.error, and used only for the rmse.
    const float error = sse(syllable.observed, fit.curve);
    fit.figures.rmse = rmse(error, static_cast<int>(syllable.times.size()));
    fit.figures.correlation = correlation(syllable.observed, fit.curve);
    fit.figures.finalstate = getfinalstate(fit.curve, syllable.times);
    return fit;
}
