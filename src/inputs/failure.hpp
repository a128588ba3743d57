#pragma once

#include <string_view>

// Every way a run can fail. Each has exactly one message line.
enum class failure {
    none,
    configmissing,
    datamissing,
    configshort,
    configranges,
    datanocount,
    datatoofew,
    datashort,
    outofmemory,
    rangetoonarrow,
    nofiniteerror,
    outputunwritable,
    // curvoro-batch --chain only: the starting state could not be written.
    configunwritable,
    // curvoro-batch --columns only: a list line longer than the header.
    listlinefields,
};

// The line written for a failure, without its line break; empty for none.
std::string_view failuremessage(failure reason);
