#pragma once

// The penalty of a joint fit against unnatural targets, in the units of the
// error itself, so that its weight W is a plain ratio whatever the data's
// unit and scale: with W = 1 a target pays for its slope and its rate as
// much as an error of the same size would cost. docs/joint.md says what it
// guarantees.
//
// Slope: the squared distance, over the syllable's samples, between its
// target line and the level line through the line's mean,
// slope² · Σ (t_i - mean t)². Rate: the squared distance between its curve
// and the curve of the same target from the same start approached at
// `referencerate`, Σ (curve_i - reference_i)²; a target already reached
// pays nothing for its rate, whatever it is.

#include <span>

// The rate a target's approach is compared with, in 1/s (times in
// seconds): its transient falls to 5 % of its start in about 160 ms, the
// length of a typical syllable.
inline constexpr float referencerate = 40.0f;

// Σ (t_i - mean t)² over the sample times from the first one, in double:
// the mean first, then the squares in ascending order.
double timespread(std::span<const float> elapsed);

// slope² · spread, in double.
double slopeterm(float slope, double spread);

// Σ (curve_i - reference_i)² in double, in ascending order.
double rateterm(std::span<const float> curve, std::span<const float> reference);
