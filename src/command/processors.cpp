/*
 * Counts the processors in the affinity mask, with the machine's count as the fallback.
 */
#include "command/processors.hpp"

#include <sched.h>

#include <thread>

int availableprocessors()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    // This count may be 0 when it is unknown, hence the floor of 1.
    const unsigned count = std::thread::hardware_concurrency();
    return count > 0 ? static_cast<int>(count) : 1;
}
