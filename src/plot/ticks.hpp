#pragma once

#include <vector>

// Axis ticks at round values (1, 2 or 5 times a power of ten) covering
// lo..hi with about `wanted` intervals. lo must not exceed hi; both finite.
// The report page draws the same in src/report/page/figure.js: a change
// here is made there too.
struct axisticks {
    double first = 0.0;
    double last = 0.0;
    double step = 1.0;
    std::vector<double> values;
};

axisticks niceticks(double lo, double hi, int wanted);
