// curvoro-plot: a picture of a fit, DIR/fit.svg, from DIR/data, DIR/config
// and the DIR/output that curvoro wrote.

#include <cstdio>
#include <string_view>

#include "driver/composepath.hpp"
#include "driver/failure.hpp"
#include "driver/readinputs.hpp"
#include "files/filehandle.hpp"
#include "files/readoutput.hpp"
#include "plot/svgplot.hpp"

namespace {

int fail(std::string_view message)
{
    std::fwrite(message.data(), 1, message.size(), stdout);
    std::fputc('\n', stdout);
    return 1;
}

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
    if (argc > 2)
        return fail("ERROR: Too many arguments");
    if (argc < 2) {
        fail("ERROR: Directory information is required");
        return fail("Usage: curvoro-plot <DIRECTORY>");
    }
    const std::string_view directory = argv[1];

    // The same inputs, read and refused exactly as curvoro reads them.
    const runinputs inputs = readinputs(directory);
    if (inputs.status != failure::none)
        return fail(failuremessage(inputs.status));

    const filehandle outputstream = openfile(composepath(directory, "output"), "r");
    if (!outputstream)
        return fail("ERROR: output file not found");
    const std::optional<savedresult> result = readoutput(outputstream.get());
    if (!result)
        return fail("ERROR: output file is malformed");

    if (!writeplot(composepath(directory, "fit.svg"), svgplot(inputs.data, *result)))
        return fail("ERROR: unable to write the plot file");
    return 0;
}
