// curvoro-plot: a picture of a fit, DIR/fit.svg, from DIR/data, DIR/config
// and the DIR/output that curvoro wrote.

#include <cstdio>
#include <string_view>

#include "driver/commandline.hpp"
#include "driver/composepath.hpp"
#include "driver/failure.hpp"
#include "driver/readinputs.hpp"
#include "files/filehandle.hpp"
#include "files/readoutput.hpp"
#include "plot/svgplot.hpp"

namespace {

bool writeplot(const std::string& path, const std::string& svg)
{
    filehandle stream = openfile(path, "w");
    if (!stream)
        return false;
    std::fwrite(svg.data(), 1, svg.size(), stream.get());
    const bool written = std::ferror(stream.get()) == 0;
    const bool closed = std::fclose(stream.release()) == 0;
    return written && closed;
}

} // namespace

int main(int argc, char** argv)
{
    if (const std::optional<int> status = refusedarguments(argc, "Usage: curvoro-plot <DIRECTORY>"))
        return *status;
    const std::string_view directory = argv[1];

    // The same inputs, read and refused exactly as curvoro reads them.
    const runinputs inputs = readinputs(directory);
    if (inputs.status != failure::none)
        return failwith(failuremessage(inputs.status));

    const filehandle outputstream = openfile(composepath(directory, "output"), "r");
    if (!outputstream)
        return failwith("ERROR: output file not found");
    const std::optional<savedresult> result = readoutput(outputstream.get());
    if (!result)
        return failwith("ERROR: output file is malformed");

    if (!writeplot(composepath(directory, "fit.svg"), svgplot(inputs.data, *result)))
        return failwith("ERROR: unable to write the plot file");
    return 0;
}
