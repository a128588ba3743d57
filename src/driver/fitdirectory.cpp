/*
 * Carries one run from the input files to the result file and a report. The inputs are read, the
 * contour is fitted in memory, and the output is written only once the fit has succeeded. Each
 * stage that fails ends the run with its own status, and both public overloads enter through the
 * same guard against exhausted memory.
 */
#include "driver/fitdirectory.hpp"

#include <new>

#include "driver/fitcontour.hpp"
#include "files/readdataunit.hpp"
#include "files/writeoutput.hpp"
#include "inputs/composepath.hpp"
#include "inputs/readinputs.hpp"

namespace {

fitreport failed(failure reason, const std::optional<valueunit>& unit)
{
    fitreport report;
    report.status = reason;
    report.dataunit = unit;
    return report;
}

fitreport run(std::string_view directory, resultwriting writing, const gridscorer* score)
{
    // Both inputs are opened before either is read, and stay open to the end.
    const runinputs inputs = readinputs(directory);
    // The header once more from the open stream: no second open of the
    // file, whose cost would be a sizeable share of a short syllable's fit.
    std::optional<valueunit> unit;
    // The earlier read has moved the stream past the header, hence the rewind. This comes before
    // the status check so that a refused data file still has its unit reported. Without a stream
    // the unit stays empty.
    if (inputs.datastream) {
        std::rewind(inputs.datastream.get());
        unit = readdataunit(inputs.datastream.get());
    }
    if (inputs.status != failure::none)
        return failed(inputs.status, unit);
    const contour& data = inputs.data;

    const contourfit fit =
        score != nullptr ? fitcontour(inputs.config, data, *score) : fitcontour(inputs.config, data);
    if (fit.status != failure::none)
        return failed(fit.status, unit);

    const fitresult result{fit.figures, data.times, fit.curve};

    const std::string path = composepath(directory, "output");
    // Either writer reports success as a bool, so the two ways of writing share one failure
    // status.
    const bool written =
        writing == resultwriting::inplace ? writeoutput(path, result) : replaceoutput(path, result);
    if (!written)
        return failed(failure::outputunwritable, unit);

    fitreport report;
    report.figures = result;
    report.samplecount = result.samplecount();
    // back() here and front() below need a contour that is not empty; a fit that succeeded had at
    // least 3 samples.
    report.lasttime = data.times.back();
    report.start = inputs.config.initial;
    report.firstvalue = data.observed.front();
    report.dataunit = unit;
    return report;
}

fitreport fitwith(std::string_view directory, resultwriting writing, const gridscorer* score)
{
    // Memory that runs out during the fit is already a status from fitcontour; this handler covers
    // the reading, the path and the writing around it.
    try {
        return run(directory, writing, score);
    } catch (const std::bad_alloc&) {
        return failed(failure::outofmemory, std::nullopt);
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
