// The configuration reader and the range check on any bytes.

#include <cstddef>
#include <cstdint>

#include "files/readconfig.hpp"
#include "fit/rangelimits.hpp"
#include "fit/searchgrid.hpp"
#include "memorystream.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const filehandle stream = memorystream(data, size);
    const std::optional<fitconfig> config = readconfig(stream.get());
    if (config && rangeswithinlimits(*config)) {
        // Within the limits the mode decision and the walks must end.
        islevelslope(config->slopemin, config->slopemax);
        if (config->heightmax - config->heightmin < 1e5f)
            coarsesequence(config->heightmin, config->heightmax, 5.0f);
    }
    return 0;
}
