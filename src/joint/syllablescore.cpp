/*
 * Scores one syllable's candidates by turning a grid point into a target, drawing its curve from a
 * given start and deriving error, penalty and final state from that curve. The exponentials depend
 * only on rate and sample time, so they are tabled per rate and serve every start, slope and
 * height. Calls share the tables and two scratch curves, so one scorer must not be used from two
 * threads at once.
 */
#include "joint/syllablescore.hpp"

#include <bit>

#include "fit/ratecache.hpp"
#include "fit/sse.hpp"
#include "joint/jointpenalty.hpp"
#include "model/getfinalstate.hpp"
#include "model/transient.hpp"
#include "numbers.hpp"

// Members initialise in the order the class declares them: `values` reads search.levelslope, so
// `search` must stay declared before it.
syllablescorer::syllablescorer(const jointsyllable& syllable, double penalty)
    : source(&syllable), weight(penalty),
      search(makesearchframe(syllable.config, syllable.times, syllable.observed)),
      values(syllablegridof(syllable.config, search.levelslope)), times(elapsedtimes(syllable.times)),
      curve(syllable.times.size()), reference(syllable.times.size())
{
    if (weight > 0.0)
        spread = timespread(times);
}

target syllablescorer::targetof(const gridpoint& point) const
{
    return {point.slope, candidateheight(search, point.slope, point.offset), point.rate};
}

const std::vector<double>& syllablescorer::decays(float rate)
{
    // Keyed by the rate's bits, so only an identical float shares a table. Map nodes stay put, so
    // a returned reference survives the tabling of further rates.
    std::vector<double>& table = tables[std::bit_cast<std::uint32_t>(rate)];
    if (table.empty()) {
        table.resize(times.size());
        for (std::size_t i = 0; i < times.size(); ++i)
            table[i] = decayfactor(rate, times[i]);
    }
    return table;
}

void syllablescorer::curveof(const motionstate& start, const target& goal, std::span<float> out)
{
    // qta's steps, sample by sample, with its exponentials tabled.
    const std::vector<double>& decay = decays(goal.rate);
    const transient coefficients = transientcoefficients(goal, start);
    for (std::size_t i = 0; i < times.size(); ++i)
        out[i] = curvevalue(coefficients, goal.slope, goal.height, times[i], decay[i]);
}

double syllablescorer::penaltyof(const motionstate& start, const target& goal, std::span<const float> fitted)
{
    const double slope = search.levelslope ? 0.0 : slopeterm(goal.slope, spread);
    double rate = 0.0;
    if (source->config.ratefixed != 1) {
        // Goes into `reference` because `fitted` is a view of `curve`: drawing over that would
        // compare the curve with itself.
        curveof(start, {goal.slope, goal.height, referencerate}, reference);
        rate = rateterm(fitted, reference);
    }
    const double sum = slope + rate;
    return weight * sum;
}

syllablescore syllablescorer::score(const motionstate& start, const gridpoint& point)
{
    const target goal = targetof(point);
    curveof(start, goal, curve);
    syllablescore result;
    result.error = sse(source->observed, curve);
    result.finalstate = getfinalstate(curve, source->times);
    result.term = static_cast<double>(result.error);
    if (weight > 0.0)
        result.term += penaltyof(start, goal, curve);
    return result;
}

double syllablescorer::termof(float error, const motionstate& start, const gridpoint& point)
{
    const double term = static_cast<double>(error);
    // Without a penalty the known error is the whole term, so no curve is drawn.
    if (!(weight > 0.0))
        return term;
    const target goal = targetof(point);
    curveof(start, goal, curve);
    return term + penaltyof(start, goal, curve);
}

motionstate syllablescorer::finalof(const motionstate& start, const gridpoint& point)
{
    const target goal = targetof(point);
    const std::vector<double>& decay = decays(goal.rate);
    const transient coefficients = transientcoefficients(goal, start);
    const std::size_t n = times.size();
    float last[3];
    for (std::size_t k = 0; k < 3; ++k) {
        // With n = 10 this takes samples 7, 8 and 9; fewer than three samples would wrap the
        // unsigned index.
        const std::size_t i = n - 3 + k;
        last[k] = curvevalue(coefficients, goal.slope, goal.height, times[i], decay[i]);
    }
    return getfinalstate(last, source->times.last(3));
}
