#pragma once

// A joint target's result as curvoro's result file holds one: its curve
// from the start the joint walk gave the syllable, made once more with the
// program's own functions (qta, sse, rmse, correlation, getfinalstate).

#include "driver/fitcontour.hpp"
#include "joint/jointsyllable.hpp"

// The figures and curve of a fitted syllable's joint part.
contourfit jointresult(const jointsyllable& syllable, const jointpart& part);
