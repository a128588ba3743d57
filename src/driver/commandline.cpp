/*
 * Writes messages to standard output and turns a wrong argument count into status 1; argc includes
 * the program's name, so 2 is right.
 */
#include "driver/commandline.hpp"

#include <cstdio>

int failwith(std::string_view message)
{
    std::fwrite(message.data(), 1, message.size(), stdout);
    std::fputc('\n', stdout);
    return 1;
}

std::optional<int> refusedarguments(int argc, std::string_view usage)
{
    if (argc > 2)
        return failwith("ERROR: Too many arguments");
    if (argc < 2) {
        failwith("ERROR: Directory information is required");
        return failwith(usage);
    }
    return std::nullopt;
}
