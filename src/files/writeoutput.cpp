#include "files/writeoutput.hpp"

#include "files/filehandle.hpp"
#include "files/replacefile.hpp"

namespace {

double wide(float value)
{
    return static_cast<double>(value);
}

} // namespace

void writeresult(std::FILE* file, const fitresult& result)
{
    std::fprintf(file, "%f %f %f\n%f %f %f\n%f %f\n%d\n", wide(result.best.slope), wide(result.best.height),
                 wide(result.best.rate), wide(result.finalstate.level), wide(result.finalstate.velocity),
                 wide(result.finalstate.acceleration), wide(result.rmse), wide(result.correlation),
                 result.samplecount());
    for (std::size_t i = 0; i < result.times.size(); ++i)
        std::fprintf(file, "%f %f\n", wide(result.times[i]), wide(result.curve[i]));
}

std::string resultnumber(float value)
{
    // The widest "%f" of a float, FLT_MAX, has 39 integer digits.
    char text[64];
    std::snprintf(text, sizeof text, "%f", wide(value));
    return text;
}

bool writeoutput(const std::string& path, const fitresult& result)
{
    filehandle stream = openfile(path, "w+");
    if (!stream)
        return false;
    writeresult(stream.get(), result);
    return closewritten(std::move(stream));
}

bool replaceoutput(const std::string& path, const fitresult& result)
{
    return replacefile(path, [&](std::FILE* stream) { writeresult(stream, result); });
}
