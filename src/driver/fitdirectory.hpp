#pragma once

#include <optional>
#include <string_view>

#include "fit/scoregrid.hpp"
#include "inputs/failure.hpp"
#include "records/fitresult.hpp"
#include "records/valueunit.hpp"

// How a run ended and, when it succeeded, the figures of its result file.
struct fitreport {
    failure status = failure::none;
    fitsummary figures;
    int samplecount = 0;
    // The last sample time of the data, where the next syllable may start.
    float lasttime = 0.0f;
    // The state the curve started from (the config's) and the first
    // observed value: how far a chained start lies from the data.
    motionstate start;
    float firstvalue = 0.0f;
    // The unit the data's header names (files/readdataunit), whenever the
    // data file was opened, failed runs too: read again from the start of
    // the stream the run read, for the tables that say it.
    std::optional<valueunit> dataunit;
};

// How the result file is written: in place as fopen mode "w+" does
// (curvoro), or replaced as a whole through a temporary file, so that an
// interrupted batch never leaves a truncated one.
enum class resultwriting { inplace, replace };

// One whole run for a directory prefix: reads its "config" and "data",
// searches, and writes its "output". Prints nothing and keeps no state, so
// runs may go on side by side in threads. Every failure before the result
// file is opened leaves an existing result file untouched.
fitreport fitdirectory(std::string_view directory, resultwriting writing = resultwriting::inplace);

// The same run with another scoring of each grid: the benchmarks measure
// curvoro against itself with the plain evaluation this way.
fitreport fitdirectory(std::string_view directory, resultwriting writing, const gridscorer& score);
