#include "command/optionname.hpp"

#include <getopt.h>

#include <cstddef>

std::string optionname(const std::vector<char*>& argv, int letter)
{
    if (letter > 0 && letter < 256)
        return std::string("-") + static_cast<char>(letter);
    return argv[static_cast<std::size_t>(optind) - 1];
}
