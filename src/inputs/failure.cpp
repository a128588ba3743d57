#include "inputs/failure.hpp"

std::string_view failuremessage(failure reason)
{
    switch (reason) {
    case failure::none:
        return {};
    case failure::configmissing:
        return "ERROR: config file not found";
    case failure::datamissing:
        return "ERROR: data file not found";
    case failure::configshort:
        return "ERROR: config file does not hold ten numbers";
    case failure::configranges:
        return "ERROR: config ranges must be finite and within -8388608 to 8388608";
    case failure::datanocount:
        return "ERROR: data file has no sample count";
    case failure::datatoofew:
        return "ERROR: data file needs at least 3 samples";
    case failure::datashort:
        return "ERROR: data file has fewer readable records than its count";
    case failure::outofmemory:
        return "ERROR: out of memory";
    case failure::rangetoonarrow:
        return "ERROR: a search range is too narrow for the coarse grid";
    case failure::nofiniteerror:
        return "ERROR: no candidate curve has a finite error";
    case failure::outputunwritable:
        return "ERROR: unable to write the output file";
    case failure::configunwritable:
        return "ERROR: unable to write the config file";
    case failure::listlinefields:
        return "ERROR: list line has more fields than its header";
    }
    return {};
}
