#include "report/rowfigure.hpp"

#include <optional>

#include "files/filehandle.hpp"
#include "files/readconfig.hpp"
#include "files/readdata.hpp"
#include "files/readdataunit.hpp"
#include "files/readoutput.hpp"
#include "inputs/composepath.hpp"
#include "report/fitflags.hpp"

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
        row.flags = flagfit(*config, row.times, row.observed, *row.result, row.unit);
    return row;
}
