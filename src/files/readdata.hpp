#pragma once

#include <cstdio>
#include <optional>

#include "records/contour.hpp"

enum class datastatus {
    ok,
    // No integer where the count should be.
    nocount,
    // A count below 3: the fit needs a first, a last and three final samples.
    toofewsamples,
    // A record did not yield its time and value before the count was reached.
    shortrecords,
};

struct datareading {
    datastatus status = datastatus::ok;
    contour data;
};

// Reads a data stream: six header lines of fewer than 511 characters each
// (a longer line takes more than one of the six reads), the count, then as
// many records of five whitespace-separated fields, the fourth the time and
// the fifth the value. Records are counted by fields, not lines. Memory
// grows with the records actually read, never with the stated count alone.
datareading readdata(std::FILE* stream);

// The first two stages of readdata: skips the six header lines and reads
// the count, leaving the stream at the first record. Empty without a count.
std::optional<int> readdatacount(std::FILE* stream);
