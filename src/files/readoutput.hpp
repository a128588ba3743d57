#pragma once

#include <cstdio>
#include <optional>

#include "records/fitresult.hpp"

// Reads a result stream in the forms writeoutput writes (any fscanf "%f"
// form is taken, nan and inf included). Empty when the stream holds fewer
// numbers than its header and its own count say, or a count below 1.
// Memory follows the lines actually read.
std::optional<savedresult> readoutput(std::FILE* stream);
