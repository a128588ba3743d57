#pragma once

#include <string>

#include "files/fitresult.hpp"

// Writes `result` to `path`, created or cut to zero (fopen mode "w+"), with
// the permissions fopen gives new files: three lines of "%f" values, the count,
// then one "time value" line per sample, every line ended by "\n". Needs at
// least one sample. False when the file cannot be opened, written or closed.
bool writeoutput(const std::string& path, const fitresult& result);
