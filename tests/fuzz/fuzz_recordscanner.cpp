// The record scanner against fscanf on any bytes: record by record the same
// two floats, to the bit, and the same record where either stops.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "files/recordscanner.hpp"
#include "memorystream.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const filehandle scanned = memorystream(data, size);
    const filehandle formatted = memorystream(data, size);
    recordscanner records(scanned.get());
    for (;;) {
        float time = 0.0f;
        float value = 0.0f;
        float expectedtime = 0.0f;
        float expectedvalue = 0.0f;
        const bool got = records.next(time, value);
        const bool expected =
            std::fscanf(formatted.get(), "%*s %*s %*s %f %f\n", &expectedtime, &expectedvalue) == 2;
        if (got != expected)
            std::abort();
        if (!got)
            return 0;
        if (std::bit_cast<std::uint32_t>(time) != std::bit_cast<std::uint32_t>(expectedtime) ||
            std::bit_cast<std::uint32_t>(value) != std::bit_cast<std::uint32_t>(expectedvalue))
            std::abort();
    }
}
