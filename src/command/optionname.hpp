#pragma once

#include <string>
#include <vector>

// The option getopt_long stopped at, for a refusal: a short one by its
// letter, a long one as written. Call it right after getopt_long returned
// ':' or '?' for `argv`, while optind still points past the option.
std::string optionname(const std::vector<char*>& argv, int letter);
