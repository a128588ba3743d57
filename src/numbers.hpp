#pragma once

// The arithmetic of the model and the fit is defined step by step in float
// and double: every operation must round to its own format, and nothing may
// be evaluated wider or fused. These guards stop a build on a platform or
// with flags that would silently change the results.

#include <cfloat>
#include <limits>

static_assert(std::numeric_limits<float>::is_iec559, "float must be IEEE 754 binary32");
static_assert(std::numeric_limits<double>::is_iec559, "double must be IEEE 754 binary64");
static_assert(FLT_EVAL_METHOD == 0, "float and double must evaluate in their own precision");

#ifdef __FAST_MATH__
#error "curvoro must not be built with -ffast-math: it changes rounding and flushes subnormals"
#endif
