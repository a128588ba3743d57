#pragma once

#include <cstdio>
#include <optional>

#include "records/fitconfig.hpp"

// Reads the ten whitespace-separated numbers of a configuration stream:
// nine floats in any form fscanf's %f takes (hexadecimal, inf and nan too,
// "." as decimal point) and ratefixed as a decimal integer. Line structure
// carries no meaning and text after the tenth number is not read. Empty when
// the stream yields fewer than ten numbers.
std::optional<fitconfig> readconfig(std::FILE* stream);
