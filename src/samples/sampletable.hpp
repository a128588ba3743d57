#pragma once

#include <string>
#include <string_view>
#include <vector>

// The long table of samples: one row per sample of each row of a fits
// table, for plotting contours by category. Tab-separated, one header line:
// the fits table's columns as they stand, then the sample's own.

// The sample's own columns: its time, its normalised time (0 at the
// syllable's first sample, 1 at its last), the observed and the fitted
// value, and the data's third field.
const std::vector<std::string_view>& samplecolumns();

// A table column named like one of the sample's own gets the prefix
// "table_", so that no two columns share a name.
std::string sampleheader(const std::vector<std::string>& tableheader);

// One syllable's samples. `fitted` is empty without a fit; `flags` may be
// shorter than `times` (a data file whose records could not all be read
// again), the missing flags empty.
struct syllablesamples {
    std::vector<float> times;
    std::vector<float> observed;
    std::vector<float> fitted;
    std::vector<std::string> flags;
};

// The rows of one fits-table row: its fields (at least one), then each
// sample's. Numbers as the result file writes them ("%f"); a value that is
// missing (no fit, a normalised time of a syllable without duration) is an
// empty field.
std::string samplerows(const std::vector<std::string>& fields, const syllablesamples& samples);
