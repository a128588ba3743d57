#include "driver/fitdirectory.hpp"

#include <new>

#include "files/writeoutput.hpp"
#include "fit/correlation.hpp"
#include "fit/rmse.hpp"
#include "fit/searchtarget.hpp"
#include "inputs/composepath.hpp"
#include "inputs/readinputs.hpp"
#include "model/getfinalstate.hpp"
#include "model/qta.hpp"

namespace {

fitreport failed(failure reason)
{
    fitreport report;
    report.status = reason;
    return report;
}

fitreport run(std::string_view directory, resultwriting writing, const gridscorer* score)
{
    // Both inputs are opened before either is read, and stay open to the end.
    const runinputs inputs = readinputs(directory);
    if (inputs.status != failure::none)
        return failed(inputs.status);
    const fitconfig& config = inputs.config;
    const contour& data = inputs.data;

    const searchoutcome search =
        score != nullptr ? searchtarget(config, data, *score) : searchtarget(config, data);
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
    result.times = data.times;
    result.curve = curve;

    const std::string path = composepath(directory, "output");
    const bool written =
        writing == resultwriting::inplace ? writeoutput(path, result) : replaceoutput(path, result);
    if (!written)
        return failed(failure::outputunwritable);

    fitreport report;
    report.figures = result;
    report.samplecount = result.samplecount();
    report.lasttime = data.times.back();
    report.start = config.initial;
    report.firstvalue = data.observed.front();
    return report;
}

fitreport fitwith(std::string_view directory, resultwriting writing, const gridscorer* score)
{
    try {
        return run(directory, writing, score);
    } catch (const std::bad_alloc&) {
        return failed(failure::outofmemory);
    }
}

} // namespace

fitreport fitdirectory(std::string_view directory, resultwriting writing)
{
    return fitwith(directory, writing, nullptr);
}

fitreport fitdirectory(std::string_view directory, resultwriting writing, const gridscorer& score)
{
    return fitwith(directory, writing, &score);
}
