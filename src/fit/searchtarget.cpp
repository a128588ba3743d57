/*
 * Runs both phases through one scorer and one running best: the coarse grid fills it, its point
 * becomes the fine grid's centre, and the fine scoring starts from the error already reached.
 */
#include "fit/searchtarget.hpp"

#include "fit/fastscoregrid.hpp"
#include "fit/searchconstants.hpp"
#include "fit/searchgrid.hpp"
#include "numbers.hpp"

searchoutcome searchtarget(const fitconfig& config, const contour& data)
{
    return searchtarget(config, data, fastscorer(bestlanekernel()));
}

searchoutcome searchtarget(const fitconfig& config, const contour& data, const gridscorer& score)
{
    const searchframe frame = makesearchframe(config, data.times, data.observed);

    const searchgrid coarse = coarsegrid(config, frame.levelslope);
    if (coarse.slopes.empty() || coarse.offsets.empty() || coarse.rates.empty())
        return {searchstatus::rangetoonarrow, {}, startingerror, {}};

    searchbest best{{}, startingerror};
    score(frame, coarse, best);
    // The negated comparison also turns a NaN error into nofiniteerror.
    if (!(best.error < startingerror))
        return {searchstatus::nofiniteerror, {}, startingerror, {}};

    // The fine grid stays around the coarse best whatever the fine phase finds.
    const gridpoint centre = best.point;
    score(frame, finegrid(config, frame.levelslope, centre), best);

    // The grids work in offsets from the last observed value, so the winner is converted to the
    // height at the first sample time before it becomes a target.
    const float height = candidateheight(frame, best.point.slope, best.point.offset);
    return {searchstatus::found, {best.point.slope, height, best.point.rate}, best.error, best.point};
}
