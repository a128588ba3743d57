#include "report/rowfigure.hpp"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "corpus/tablecolumns.hpp"
#include "files/filehandle.hpp"
#include "files/readdataunit.hpp"
#include "files/readoutput.hpp"
#include "files/writeoutput.hpp"
#include "inputs/composepath.hpp"
#include "inputs/readinputs.hpp"
#include "report/fitflags.hpp"

namespace {

// Whether the result file's first four lines read as the row's numbers,
// each read as the result file's reader reads it.
bool samenumbers(const savedresult& result, const std::vector<std::string>& row)
{
    if (row.size() < 11)
        return false;
    const float values[] = {result.best.slope,
                            result.best.height,
                            result.best.rate,
                            result.finalstate.level,
                            result.finalstate.velocity,
                            result.finalstate.acceleration,
                            result.rmse,
                            result.correlation};
    for (std::size_t i = 0; i < 8; ++i) {
        const std::string& text = row[i + 2];
        char* end = nullptr;
        const float read = std::strtof(text.c_str(), &end);
        if (text.empty() || *end != '\0')
            return false;
        if (std::memcmp(&read, &values[i], sizeof read) != 0 && !(std::isnan(read) && std::isnan(values[i])))
            return false;
    }
    return row[10] == std::to_string(result.curve.size());
}

// Whether the config starts where the chained row's fit started: each of
// its last three numbers, read as curvoro reads them, as the table writes
// it ("%f").
bool samestart(const motionstate& start, const std::vector<std::string>& row)
{
    const std::size_t at = tablecolumns().size() + 2;
    if (row.size() < at + 3)
        return false;
    return row[at] == resultnumber(start.level) && row[at + 1] == resultnumber(start.velocity) &&
           row[at + 2] == resultnumber(start.acceleration);
}

} // namespace

rowfigure readrowfigure(const std::string& directory, const std::vector<std::string>& row, bool chained)
{
    rowfigure figure;
    {
        const filehandle configstream = openfile(composepath(directory, "config"), "r");
        const filehandle datastream = openfile(composepath(directory, "data"), "r");
        if (!configstream || !datastream) {
            figure.state = "directory is gone";
            return figure;
        }
    }
    // Read and refused exactly as curvoro and curvoro-plot read them, ranges
    // included: no grid is walked for a config edited since.
    runinputs inputs = readinputs(directory);
    if (inputs.status == failure::datanocount || inputs.status == failure::datatoofew ||
        inputs.status == failure::datashort) {
        figure.state = "data file is malformed";
        return figure;
    }
    if (inputs.status != failure::none) {
        figure.state = "inputs refused: " + std::string(failurereason(inputs.status));
        return figure;
    }
    figure.times = std::move(inputs.data.times);
    figure.observed = std::move(inputs.data.observed);
    if (const filehandle header = openfile(composepath(directory, "data"), "r"))
        figure.unit = readdataunit(header.get());
    if (row.size() < 2 || row[1] != "ok")
        return figure;
    const filehandle outputstream = openfile(composepath(directory, "output"), "r");
    if (!outputstream) {
        figure.state = "no result file";
        return figure;
    }
    figure.result = readoutput(outputstream.get());
    if (!figure.result) {
        figure.state = "result file is malformed";
        return figure;
    }
    if (!samenumbers(*figure.result, row) || (chained && !samestart(inputs.config.initial, row))) {
        // The other run's fit is never drawn as the row's.
        figure.state = "stale: " + composepath(directory, "output") + " holds another fit than the table's";
        figure.stale = true;
        figure.result.reset();
        return figure;
    }
    figure.flags = flagfit(inputs.config, figure.times, figure.observed, *figure.result, figure.unit);
    return figure;
}
