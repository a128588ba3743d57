#include "driver/fitdirectory.hpp"

#include <new>

#include "driver/composepath.hpp"
#include "files/filehandle.hpp"
#include "files/readconfig.hpp"
#include "files/readdata.hpp"
#include "files/writeoutput.hpp"
#include "fit/correlation.hpp"
#include "fit/rangelimits.hpp"
#include "fit/rmse.hpp"
#include "fit/searchtarget.hpp"
#include "model/getfinalstate.hpp"
#include "model/qta.hpp"

namespace {

failure datafailure(datastatus status)
{
    switch (status) {
    case datastatus::ok:
        return failure::none;
    case datastatus::nocount:
        return failure::datanocount;
    case datastatus::toofewsamples:
        return failure::datatoofew;
    case datastatus::shortrecords:
        return failure::datashort;
    }
    return failure::datashort;
}

fitreport failed(failure reason)
{
    fitreport report;
    report.status = reason;
    return report;
}

fitreport run(std::string_view directory)
{
    // Both inputs are opened before either is read, and stay open to the end.
    const filehandle configstream = openfile(composepath(directory, "config"), "r");
    if (!configstream)
        return failed(failure::configmissing);
    const filehandle datastream = openfile(composepath(directory, "data"), "r");
    if (!datastream)
        return failed(failure::datamissing);

    const std::optional<fitconfig> config = readconfig(configstream.get());
    if (!config)
        return failed(failure::configshort);
    if (!rangeswithinlimits(*config))
        return failed(failure::configranges);

    const datareading reading = readdata(datastream.get());
    if (reading.status != datastatus::ok)
        return failed(datafailure(reading.status));
    const contour& data = reading.data;

    const searchoutcome search = searchtarget(*config, data);
    if (search.status == searchstatus::rangetoonarrow)
        return failed(failure::rangetoonarrow);
    if (search.status == searchstatus::nofiniteerror)
        return failed(failure::nofiniteerror);

    // The fitted curve is the best target's curve generated once more.
    const std::vector<float> curve = qta(data.times, search.best, config->initial);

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
