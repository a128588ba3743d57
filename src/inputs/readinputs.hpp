#pragma once

#include <string_view>

#include "files/filehandle.hpp"
#include "files/readdata.hpp"
#include "inputs/failure.hpp"
#include "records/contour.hpp"
#include "records/fitconfig.hpp"

// The two inputs of a run directory, read and checked.
struct runinputs {
    failure status = failure::none;
    // Both stay open as long as the inputs are held.
    filehandle configstream;
    filehandle datastream;
    fitconfig config;
    contour data;
};

// Opens "config" and then "data" under the directory prefix, and only then
// reads them: the ten numbers and their ranges, then the samples. The first
// failure ends the reading and is the status.
runinputs readinputs(std::string_view directory);

// The failure of a data file that read as `status`; none for ok.
failure datafailure(datastatus status);
