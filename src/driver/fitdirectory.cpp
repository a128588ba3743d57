#include "driver/fitdirectory.hpp"

#include <new>

#include "driver/composepath.hpp"
#include "driver/readinputs.hpp"
#include "files/writeoutput.hpp"
#include "fit/correlation.hpp"
#include "fit/rmse.hpp"
#include "fit/searchtarget.hpp"
#include "model/getfinalstate.hpp"
#include "model/qta.hpp"

namespace {

fitreport failed(failure reason)
{
    fitreport report;
    report.status = reason;
    return report;
}

fitreport run(std::string_view directory)
{
    // Both inputs are opened before either is read, and stay open to the end.
    const runinputs inputs = readinputs(directory);
    if (inputs.status != failure::none)
        return failed(inputs.status);
    const fitconfig& config = inputs.config;
    const contour& data = inputs.data;

    const searchoutcome search = searchtarget(config, data);
    if (search.status == searchstatus::rangetoonarrow)
        return failed(failure::rangetoonarrow);
    if (search.status == searchstatus::nofiniteerror)
        return failed(failure::nofiniteerror);

    // The fitted curve is the best target's curve generated once more.
    const std::vector<float> curve = qta(data.times, search.best, config.initial);

    fitresult result;
    result.best = search.best;
    result.rmse = rmse(search.besterror, data.samplecount());
    result.correlation = correlation(data.observed, curve);
    result.finalstate = getfinalstate(curve, data.times);
    result.samplecount = data.samplecount();
    result.times = data.times;
    result.curve = curve;

    if (!writeoutput(composepath(directory, "output"), result))
        return failed(failure::outputunwritable);

    fitreport report;
    report.best = result.best;
    report.finalstate = result.finalstate;
    report.rmse = result.rmse;
    report.correlation = result.correlation;
    report.samplecount = result.samplecount;
    return report;
}

} // namespace

fitreport fitdirectory(std::string_view directory)
{
    try {
        return run(directory);
    } catch (const std::bad_alloc&) {
        return failed(failure::outofmemory);
    }
}
