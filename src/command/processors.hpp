#pragma once

// The processors this process may run on (its affinity mask, which a Slurm
// job or taskset narrows), at least 1: the default of our tools' -j.
int availableprocessors();
