#pragma once

#include <span>

#include "records/motionstate.hpp"

// The state in which a sampled curve ends: its last value, the slope of the
// last interval, and the change of slope over the last two intervals divided
// by the last interval. Needs at least three samples; only the last three of
// `curve` and `times` are read. Equal last times give non-finite values.
motionstate getfinalstate(std::span<const float> curve, std::span<const float> times);
