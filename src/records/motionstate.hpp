#pragma once

// Value, first and second time derivative of a curve at one instant: the
// state a modelled curve starts from, or the state it ends in.
struct motionstate {
    float level = 0.0f;
    float velocity = 0.0f;
    float acceleration = 0.0f;
};
