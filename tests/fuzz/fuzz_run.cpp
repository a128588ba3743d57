// A whole run of the program on a (config, data) pair cut from one input:
// the first two bytes give the length of the configuration, little-endian,
// and the rest is the data. Inputs whose grid would take long to search are
// skipped: a limit of this harness, not of the program.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "driver/fitdirectory.hpp"
#include "files/readconfig.hpp"
#include "files/readdata.hpp"
#include "fit/rangelimits.hpp"
#include "memorystream.hpp"

namespace {

// Candidate-samples a run may cost: about a hundredth of a second.
constexpr double budget = 2e7;

double walklength(float lo, float hi, float step)
{
    const double width = static_cast<double>(hi) - static_cast<double>(lo);
    return width > 0 ? width / static_cast<double>(step) + 1 : 1;
}

bool quick(const fitconfig& config, int samples)
{
    const double slopes = walklength(config.slopemin, config.slopemax, 20.0f) + 40;
    const double offsets = walklength(config.heightmin, config.heightmax, 5.0f) + 10;
    const double rates = config.ratefixed == 1 ? 1 : walklength(config.ratemin, config.ratemax, 10.0f) + 20;
    return slopes * offsets * rates * samples < budget;
}

const std::string& rundirectory()
{
    static const std::string directory = [] {
        char pattern[] = "/tmp/curvoro-fuzz-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            std::abort();
        return std::string(pattern) + "/";
    }();
    return directory;
}

void writefile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    std::size_t configsize = static_cast<std::size_t>(data[0]) | static_cast<std::size_t>(data[1]) << 8;
    const std::uint8_t* config = data + 2;
    size -= 2;
    if (configsize > size)
        configsize = size;
    const std::uint8_t* samples = config + configsize;
    const std::size_t samplessize = size - configsize;

    // Runs that fail before the search cost nothing; only the search's size
    // needs a look beforehand.
    const filehandle configstream = memorystream(config, configsize);
    const std::optional<fitconfig> parsed = readconfig(configstream.get());
    if (parsed && rangeswithinlimits(*parsed)) {
        const filehandle datastream = memorystream(samples, samplessize);
        const datareading reading = readdata(datastream.get());
        if (reading.status == datastatus::ok && !quick(*parsed, reading.data.samplecount()))
            return 0;
    }

    const std::string& directory = rundirectory();
    writefile(directory + "config", config, configsize);
    writefile(directory + "data", samples, samplessize);
    std::remove((directory + "output").c_str());
    const failure reason = fitdirectory(directory).status;
    // A failed run leaves no result; a successful one always writes it.
    const bool written = access((directory + "output").c_str(), F_OK) == 0;
    if ((reason == failure::none) != written)
        std::abort();
    return 0;
}
