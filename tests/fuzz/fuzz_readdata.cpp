// The data reader on any bytes: it either reads its count of records or
// says why not, and never holds more than it has read.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "files/readdata.hpp"
#include "memorystream.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const filehandle stream = memorystream(data, size);
    const datareading reading = readdata(stream.get());
    if (reading.status == datastatus::ok) {
        // Every record takes at least ten bytes (five fields and spaces).
        if (reading.data.times.size() != reading.data.observed.size() || reading.data.samplecount() < 3 ||
            reading.data.times.size() > size / 9)
            std::abort();
    }
    return 0;
}
