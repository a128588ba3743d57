#pragma once

#include <cstdio>
#include <optional>
#include <string>

// The first record of a data file, read as readdata reads it: the time as
// a float, and the value field as it is written there.
struct firstrecord {
    float time = 0.0f;
    std::string value;
};

// Skips the six header lines and the count as readdata does and reads the
// first record. Empty when there is no count of at least one, or the first
// record has no time or no value that "%f" takes.
std::optional<firstrecord> readfirstrecord(std::FILE* stream);
