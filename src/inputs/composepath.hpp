#pragma once

#include <string>
#include <string_view>

// The directory argument followed directly by a file name, with no separator
// added and nothing normalised: "run1/" gives "run1/config", "run1" gives
// "run1config", and "" gives "config".
std::string composepath(std::string_view directory, std::string_view filename);
