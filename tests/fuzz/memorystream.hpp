#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "files/filehandle.hpp"

// A read stream over a fuzz input, NUL bytes and all.
inline filehandle memorystream(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return filehandle(std::fopen("/dev/null", "r"));
    return filehandle(fmemopen(const_cast<std::uint8_t*>(data), size, "r"));
}
