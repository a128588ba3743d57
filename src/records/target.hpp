#pragma once

// The linear target the curve approaches: slope·t + height, with t measured
// from the first sample time. slope is in value units per time unit, rate in
// reciprocal time units.
struct target {
    float slope = 0.0f;
    float height = 0.0f;
    float rate = 0.0f;
};
