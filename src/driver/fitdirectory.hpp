#pragma once

#include <string_view>

#include "driver/failure.hpp"

// One whole run for a directory prefix: reads its "config" and "data",
// searches, and writes its "output". Prints nothing. Every failure before
// the result file is opened leaves an existing result file untouched.
failure fitdirectory(std::string_view directory);
