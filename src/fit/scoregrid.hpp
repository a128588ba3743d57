#pragma once

#include <functional>

#include "fit/searchgrid.hpp"

// The best candidate met so far and its error. error only decreases; a
// candidate replaces the best only with a strictly smaller error, so the
// first of equal errors stays and an error that is not a number never wins.
struct searchbest {
    gridpoint point;
    float error;
};

// Scores every candidate of `grid` in order (slope outermost, rate
// innermost) against the observed values and updates `best`.
void scoregrid(const searchframe& frame, const searchgrid& grid, searchbest& best);

// Any scoring of a grid with exactly the outcome of scoregrid.
using gridscorer = std::function<void(const searchframe&, const searchgrid&, searchbest&)>;
