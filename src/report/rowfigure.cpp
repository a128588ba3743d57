#include "report/rowfigure.hpp"

#include <optional>

#include "files/filehandle.hpp"
#include "files/readconfig.hpp"
#include "files/readdata.hpp"
#include "files/readdataunit.hpp"
#include "files/readoutput.hpp"
#include "fit/searchconstants.hpp"
#include "fit/searchgrid.hpp"
#include "inputs/composepath.hpp"

namespace {

// The lowest and highest values a coordinate could take: the fine grids
// around the outermost coarse values.
struct reach {
    double lowest = 0;
    double highest = 0;
};

std::optional<reach> reachof(const std::vector<float>& coarse, float step)
{
    if (coarse.empty())
        return std::nullopt;
    const std::vector<float> low = finesequence(coarse.front(), step);
    const std::vector<float> high = finesequence(coarse.back(), step);
    if (low.empty() || high.empty())
        return std::nullopt;
    return reach{static_cast<double>(low.front()), static_cast<double>(high.back())};
}

// Whether a best value lies on the edge of what the search could reach,
// within `slack` (the offset is known only through the height).
bool atedge(double value, const std::optional<reach>& r, double slack = 0.0)
{
    return r && (value <= r->lowest + slack || value >= r->highest - slack);
}

std::vector<std::string> edgesof(const fitconfig& config, const std::vector<float>& times,
                                 const std::vector<float>& observed, const savedresult& result)
{
    std::vector<std::string> edges;
    const bool level = islevelslope(config.slopemin, config.slopemax);
    const searchgrid coarse = coarsegrid(config, level);
    if (!level && atedge(static_cast<double>(result.best.slope), reachof(coarse.slopes, slopestep)))
        edges.emplace_back("slope");
    // The offset the height was derived from, in double: near enough to
    // tell a fine grid point from the next, one apart.
    const double duration = static_cast<double>(times.back()) - static_cast<double>(times.front());
    const double offset = static_cast<double>(result.best.height) +
                          static_cast<double>(result.best.slope) * duration -
                          static_cast<double>(observed.back());
    if (atedge(offset, reachof(coarse.offsets, heightstep), 0.5))
        edges.emplace_back("offset");
    if (config.ratefixed != 1 &&
        atedge(static_cast<double>(result.best.rate), reachof(coarse.rates, ratestep)))
        edges.emplace_back("rate");
    return edges;
}

} // namespace

rowfigure readrowfigure(const std::string& directory, const std::string& status)
{
    rowfigure row;
    const filehandle configstream = openfile(composepath(directory, "config"), "r");
    const filehandle datastream = openfile(composepath(directory, "data"), "r");
    if (!configstream || !datastream) {
        row.state = "directory is gone";
        return row;
    }
    datareading reading = readdata(datastream.get());
    if (reading.status != datastatus::ok) {
        row.state = "data file is malformed";
        return row;
    }
    row.times = std::move(reading.data.times);
    row.observed = std::move(reading.data.observed);
    if (const filehandle header = openfile(composepath(directory, "data"), "r"))
        row.unit = readdataunit(header.get());
    if (status != "ok")
        return row;
    const filehandle outputstream = openfile(composepath(directory, "output"), "r");
    if (!outputstream) {
        row.state = "no result file";
        return row;
    }
    row.result = readoutput(outputstream.get());
    if (!row.result) {
        row.state = "result file is malformed";
        return row;
    }
    if (const std::optional<fitconfig> config = readconfig(configstream.get()))
        row.edges = edgesof(*config, row.times, row.observed, *row.result);
    return row;
}
