#include "files/writeoutput.hpp"

#include <cstdio>

#include "files/filehandle.hpp"

namespace {

double wide(float value)
{
    return static_cast<double>(value);
}

} // namespace

bool writeoutput(const std::string& path, const fitresult& result)
{
    filehandle stream = openfile(path, "w+");
    if (!stream)
        return false;

    std::FILE* file = stream.get();
    std::fprintf(file, "%f %f %f\n%f %f %f\n%f %f\n%d\n", wide(result.best.slope), wide(result.best.height),
                 wide(result.best.rate), wide(result.finalstate.level), wide(result.finalstate.velocity),
                 wide(result.finalstate.acceleration), wide(result.rmse), wide(result.correlation),
                 result.samplecount);
    const auto count = static_cast<std::size_t>(result.samplecount);
    for (std::size_t i = 0; i < count; ++i)
        std::fprintf(file, "%f %f\n", wide(result.times[i]), wide(result.curve[i]));

    // A full disk shows only in the stream's error state or at the close.
    const bool written = std::ferror(file) == 0;
    const bool closed = std::fclose(stream.release()) == 0;
    return written && closed;
}
