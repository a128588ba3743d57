#include "corpus/carriedstate.hpp"

#include <cstdlib>

#include "files/writeoutput.hpp"

std::array<std::string, 3> carriedtext(const motionstate& finalstate)
{
    return {resultnumber(finalstate.level), resultnumber(finalstate.velocity),
            resultnumber(finalstate.acceleration)};
}

motionstate readcarried(const std::array<std::string, 3>& text)
{
    // fscanf's "%f" converts as strtof does.
    return {std::strtof(text[0].c_str(), nullptr), std::strtof(text[1].c_str(), nullptr),
            std::strtof(text[2].c_str(), nullptr)};
}

motionstate carriedstate(const motionstate& finalstate)
{
    return readcarried(carriedtext(finalstate));
}
