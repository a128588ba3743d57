#pragma once

// The state a syllable carries to the next one is its final state as its
// result file writes it (six decimals), read back as a config is read:
// the chained fit starts from exactly what a user sees and can type into a
// config, so that `curvoro DIR/chain-` reproduces it. One home for every
// program that chains.

#include <array>
#include <string>

#include "records/motionstate.hpp"

// Level, velocity and acceleration in the result file's form ("%f").
std::array<std::string, 3> carriedtext(const motionstate& finalstate);

// The three texts read as the config reader reads fields 8 to 10 ("%f").
motionstate readcarried(const std::array<std::string, 3>& text);

// The state the next syllable starts from: bit for bit
// readcarried(carriedtext(finalstate)), but by arithmetic, which the
// learner needs for every candidate of every syllable. Each value times
// 10^6 is exact in double (24 + 14 bits), so rounding that product to a
// whole number (ties to even, as printf rounds an exact binary value) gives
// the six decimals; the float nearest their value is then found from a
// first guess and the exact midpoints to its neighbours. Values of 2^30 or
// more in magnitude, and values that are not finite, take the text path.
motionstate carriedstate(const motionstate& finalstate);
