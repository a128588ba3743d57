/*
 * Runs one fit for the directory given on the command line and exits with 0 only when it succeeds.
 */
#include "driver/commandline.hpp"
#include "driver/fitdirectory.hpp"
#include "inputs/failure.hpp"

int main(int argc, char** argv)
{
    // Must come first: argv[1] is used below without another check.
    if (const std::optional<int> status = refusedarguments(argc, "Usage: curvoro <DIRECTORY>"))
        return *status;
    const failure reason = fitdirectory(argv[1]).status;
    if (reason != failure::none)
        return failwith(failuremessage(reason));
    return 0;
}
