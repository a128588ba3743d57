#pragma once

#include <vector>

// The samples of a data file in file order: times and observed values, as
// many of each as the file's count states.
struct contour {
    std::vector<float> times;
    std::vector<float> observed;

    int samplecount() const { return static_cast<int>(times.size()); }
};
