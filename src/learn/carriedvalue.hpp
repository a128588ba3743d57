#pragma once

#include "records/motionstate.hpp"

// The carried state without its text: each value exactly as the result
// file's "%f" of it, read back by strtof, gives it (carriedbytext), but by
// arithmetic, which the learner needs for every candidate of every
// syllable. A float times 10^6 is exact in double (24 + 14 bits), so
// rounding that product to a whole number (ties to even, as printf rounds
// an exact binary value) gives the six decimals; the float nearest their
// value is then found from a first guess and the exact midpoints to its
// neighbours. Values of 2^30 or more in magnitude, and values that are not
// finite, take the text path.
float carriedvalue(float value);

motionstate fastcarriedstate(const motionstate& finalstate);
