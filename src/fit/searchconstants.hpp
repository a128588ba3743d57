#pragma once

// The fixed constants of the fit, as the exact floats the program uses.

// Coarse steps of the slope, offset and rate grids; each is also the
// half-width of that coordinate's fine grid.
inline constexpr float slopestep = 20.0f;
inline constexpr float heightstep = 5.0f;
inline constexpr float ratestep = 10.0f;

// Step of all three fine grids.
inline constexpr float finestep = 1.0f;

// besterror before the first candidate: nothing at or above it can win.
inline constexpr float startingerror = 1e20f;

// Added to every deviation from the mean in correlation, so that a constant
// sequence still has a non-zero (subnormal) sum of squares.
inline constexpr float correlationaddend = 1e-20f;
