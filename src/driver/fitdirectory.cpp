#include "driver/fitdirectory.hpp"

#include <new>

#include "driver/fitcontour.hpp"
#include "files/writeoutput.hpp"
#include "inputs/composepath.hpp"
#include "inputs/readinputs.hpp"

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
    const contour& data = inputs.data;

    const contourfit fit =
        score != nullptr ? fitcontour(inputs.config, data, *score) : fitcontour(inputs.config, data);
    if (fit.status != failure::none)
        return failed(fit.status);

    const fitresult result{fit.figures, data.times, fit.curve};

    const std::string path = composepath(directory, "output");
    const bool written =
        writing == resultwriting::inplace ? writeoutput(path, result) : replaceoutput(path, result);
    if (!written)
        return failed(failure::outputunwritable);

    fitreport report;
    report.figures = result;
    report.samplecount = result.samplecount();
    report.lasttime = data.times.back();
    report.start = inputs.config.initial;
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
