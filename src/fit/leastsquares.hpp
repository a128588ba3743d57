#pragma once

// A linear least-squares problem in a few unknowns, held as its normal
// equations, and its solve: a Cholesky factorisation of our own in double,
// every sum in a fixed order, so that the answer is the same bits on every
// machine and for every number of threads (the caller adds partial
// equations in a fixed order too).

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

// The objective as a quadratic in the unknowns' departures d from a
// reference point: constant + 2·gradient·d + d·matrix·d. `matrix` is
// symmetric, both halves held, row after row (size × size values).
struct normalequations {
    std::size_t size = 0;
    std::vector<double> matrix;
    std::vector<double> gradient;
    double constant = 0.0;
};

// The equations of `size` unknowns with every term zero.
normalequations emptyequations(std::size_t size);

// Adds `part` (of the same size) to `sum`, term by term.
void addequations(normalequations& sum, const normalequations& part);

// The objective at the departures `d` (size values), summed in index order.
double objectiveat(const normalequations& equations, std::span<const double> d);

// What the solve found: the departures, and the unknowns it held: those
// asked for, at their given departure, and those the data does not
// determine (a vanishing pivot), at departure 0.
struct leastsquares {
    std::vector<double> departures;
    std::vector<bool> held;
};

// The departures that minimise the objective with each unknown of `held`
// that has a value fixed there (`held` empty: none held). A pivot of the
// factorisation at or below 1e-12 times its diagonal entry, or not finite,
// holds its unknown as well, and the factorisation starts again without it;
// so the free unknowns' matrix need only be positive semi-definite.
leastsquares solveequations(const normalequations& equations, std::span<const std::optional<double>> held);
