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

// The departures whose values `reference` + d are whole numbers within
// `low`..`high` (per unknown) that minimise the objective, the unknowns of
// `held` fixed at their departure there (and those the data does not
// determine at `start`'s): the closest point of the lattice in the
// objective's own metric, found by a depth-first walk over the free
// unknowns from the last to the first, each level's values taken outward
// from its conditional minimum and cut off once they cannot beat the best
// so far. `start` (departures of whole values within the bounds) is the
// first best; after `steps` values tried the walk stops with the best
// found, so that the answer is the same bits everywhere.
std::vector<double> wholeminimum(const normalequations& equations, std::span<const double> reference,
                                 std::span<const double> start, std::span<const double> low,
                                 std::span<const double> high, std::span<const std::optional<double>> held,
                                 std::size_t steps);
