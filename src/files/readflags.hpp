#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// The third field of each record of a data stream (the extraction's voicing
// flag, V or U), read the way readdata counts records: after the six header
// lines and the count, five fields separated by white space per record.
// Empty when the count is missing or the stream ends before it is reached;
// readdata decides which records hold numbers.
std::optional<std::vector<std::string>> readflags(std::FILE* stream);
