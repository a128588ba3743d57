#pragma once

#include <algorithm>
#include <cstddef>

// The samples a reader reserves room for before it reads the first, given
// the count a file states (at least 1): enough for any syllable, small
// enough that a huge count over a short file costs nothing. Beyond it,
// memory grows with the samples actually read.
inline std::size_t reservedsamples(int statedcount)
{
    return static_cast<std::size_t>(std::min(statedcount, 4096));
}
