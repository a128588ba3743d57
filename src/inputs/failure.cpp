/*
 * Turns a failure into text: failurereason picks fixed words, and failuremessage puts the prefix
 * before them. The views point at string literals, so they stay valid for the whole run.
 */
#include "inputs/failure.hpp"

std::string_view failurereason(failure reason)
{
    switch (reason) {
    case failure::none:
        return {};
    case failure::configmissing:
        return "config file not found";
    case failure::datamissing:
        return "data file not found";
    case failure::configshort:
        return "config file does not hold ten numbers";
    case failure::configranges:
        return "config ranges must be finite and within -8388608 to 8388608";
    case failure::datanocount:
        return "data file has no sample count";
    case failure::datatoofew:
        return "data file needs at least 3 samples";
    case failure::datashort:
        return "data file has fewer readable records than its count";
    case failure::outofmemory:
        return "out of memory";
    case failure::rangetoonarrow:
        return "a search range is too narrow for the coarse grid";
    case failure::nofiniteerror:
        return "no candidate curve has a finite error";
    case failure::outputunwritable:
        return "unable to write the output file";
    }
    // Reached only by a value that is none of the enumerators, since each of them has its case.
    return {};
}

std::string failuremessage(failure reason)
{
    // Without this check, none would give the bare prefix with no reason after it.
    if (reason == failure::none)
        return {};
    return "ERROR: " + std::string(failurereason(reason));
}
