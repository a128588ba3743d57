#pragma once

#include <string>
#include <string_view>

// Every way a run of curvoro can fail. Each has exactly one message line.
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
};

// What went wrong, in the words of curvoro's message after its "ERROR: "
// (our other programs say "prog: reason"); empty for none.
std::string_view failurereason(failure reason);

// The line curvoro writes for a failure, without its line break:
// "ERROR: " and the reason.
std::string failuremessage(failure reason);
