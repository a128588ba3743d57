#pragma once

#include <cstdio>
#include <string>

#include "records/fitresult.hpp"

// The result file's text: three lines of "%f" values, the count, then one
// "time value" line per sample, every line ended by "\n". Needs at least
// one sample, and as many curve values as times.
void writeresult(std::FILE* stream, const fitresult& result);

// Writes the result file to `path`, created or cut to zero (fopen mode
// "w+"), with the permissions fopen gives new files. False when the file
// cannot be opened, written or closed.
bool writeoutput(const std::string& path, const fitresult& result);

// The same bytes, but the file is replaced as a whole (see replacefile): an
// interrupted write leaves the earlier result file as it was.
bool replaceoutput(const std::string& path, const fitresult& result);

// A float as the result file writes it: "%f" of the value widened to double.
std::string resultnumber(float value);
