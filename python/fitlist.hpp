#pragma once

#include <memory>
#include <vector>

#include "fitted.hpp"

// fit_many's results, held in one vector: a Result is made only when an
// item is asked for, and shares the vector, so that many fits cost no
// Python object each.
struct fitlist {
    std::vector<fitted> items;
};

using sharedfits = std::shared_ptr<fitlist>;
