/*
 * Turns a contour and its search ranges into a fitted curve with error figures. Both public
 * overloads share one guarded path and differ only in whether a scorer is handed on to the search.
 * Ranges and sample count are checked first, then the search picks a target, and the curve
 * generated from that target supplies the remaining figures. A refusal comes back as a status with
 * every other field at its default.
 */
#include "driver/fitcontour.hpp"

#include <new>

#include "fit/correlation.hpp"
#include "fit/rangelimits.hpp"
#include "fit/rmse.hpp"
#include "fit/searchtarget.hpp"
#include "model/getfinalstate.hpp"
#include "model/qta.hpp"

namespace {

contourfit failed(failure reason)
{
    contourfit fit;
    fit.status = reason;
    return fit;
}

contourfit run(const fitconfig& config, const contour& data, const gridscorer* score)
{
    // The readers refuse these before a directory's fit; a contour from
    // elsewhere meets the same checks here.
    if (!rangeswithinlimits(config))
        return failed(failure::configranges);
    if (data.samplecount() < 3)
        return failed(failure::datatoofew);

    const searchoutcome search =
        score != nullptr ? searchtarget(config, data, *score) : searchtarget(config, data);
    // Both search outcomes are turned away before search.best is used, since the curve and all
    // figures below derive from it.
    if (search.status == searchstatus::rangetoonarrow)
        return failed(failure::rangetoonarrow);
    if (search.status == searchstatus::nofiniteerror)
        return failed(failure::nofiniteerror);

    contourfit fit;
    // The fitted curve is the best target's curve generated once more.
    fit.curve = qta(data.times, search.best, config.initial);
    fit.figures.best = search.best;
    fit.point = search.point;
    // The search's own error and the sample count are enough here, while the correlation and the
    // final state need the regenerated curve.
    fit.figures.rmse = rmse(search.besterror, data.samplecount());
    fit.figures.correlation = correlation(data.observed, fit.curve);
    fit.figures.finalstate = getfinalstate(fit.curve, data.times);
    return fit;
}

contourfit fitwith(const fitconfig& config, const contour& data, const gridscorer* score)
{
    // Only exhausted memory becomes a status; another exception would pass through to the caller.
    try {
        return run(config, data, score);
    } catch (const std::bad_alloc&) {
        return failed(failure::outofmemory);
    }
}

} // namespace

contourfit fitcontour(const fitconfig& config, const contour& data)
{
    return fitwith(config, data, nullptr);
}

contourfit fitcontour(const fitconfig& config, const contour& data, const gridscorer& score)
{
    return fitwith(config, data, &score);
}
