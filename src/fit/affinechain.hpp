#pragma once

// The chained curve as an affine function of the targets' slopes and
// heights.
//
// At a fixed rate a syllable's curve (qta) is linear in its start state
// (level, velocity, acceleration) and in its target's slope and height, and
// so is the state it ends in (getfinalstate: backward differences of its
// last three values). Along an utterance whose carried starts take the
// final state before as it is (not as its six-decimal text), every
// predicted value is therefore affine in all the slopes and heights the
// walk has met, and the squared error of a whole corpus is a quadratic in
// them, whose minimum is one linear solve (leastsquares.hpp). This is the
// program's curve in real arithmetic: the program's own error (each
// syllable's float sse, the carried text) differs from it by roundings
// alone, so a search finds where to look here and scores what it finds the
// program's way.
//
// How to use it. Number the unknowns (curvoro-learn: the slope and height
// of each category; a joint fit of one utterance: those of each syllable),
// pick a reference point (the targets the search stands at) and walk every
// utterance in order, adding to one set of normal equations: the first
// syllable of an utterance, and one that restarts, starts from
// fixedstate(its first observed value); a carried one from the state the
// syllable before returned. addsyllable adds the syllable's squared error
// from there, with the basis of its samples at its rate (curvebasisof), and
// returns its final state. Then solveequations gives the departures from
// the reference that minimise the total, and objectiveat the total of any
// departures. Everything is double arithmetic in a fixed order: the same
// bits on every machine.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "fit/leastsquares.hpp"

// The inputs of a syllable's curve, in the order of a basis: its start
// state's level, velocity and acceleration, its target's slope and height.
inline constexpr std::size_t curveinputs = 5;

// The derivatives b_i of a syllable's curve at each sample i with respect
// to its inputs, at one rate, summed as the squared error needs them.
struct curvebasis {
    // Σ b_i·b_iᵀ (5 × 5, row after row).
    std::array<double, curveinputs * curveinputs> gram{};
    // Σ b_i·observed_i.
    std::array<double, curveinputs> moment{};
    // Σ observed_i².
    double squares = 0.0;
    // The final state's level, velocity and acceleration as combinations
    // of the inputs (3 × 5, row after row).
    std::array<double, 3 * curveinputs> finalstate{};
};

// The basis of a syllable with samples at `times` (in time units, at least
// three) and values `observed`, at `rate` (reciprocal time units): times
// from the first one as the curve forms them in float, each sample's decay
// decayfactor(rate, t).
curvebasis curvebasisof(std::span<const float> times, std::span<const float> observed, float rate);

// A state as an affine function of the unknowns' departures d from the
// reference: constant + Σ_k coefficients[k]·d[unknowns[k]], for level,
// velocity and acceleration. `unknowns` ascending, without repeats.
struct affinestate {
    std::array<double, 3> constant{};
    std::vector<std::size_t> unknowns;
    std::vector<std::array<double, 3>> coefficients;
};

// A state that depends on no unknown: at `level`, at rest (a first or
// restarted syllable's start).
affinestate fixedstate(double level);

// A target's slope or height: its value at the reference point, and its
// index among the unknowns; none when the value is held (a level slope).
struct targetterm {
    double reference = 0.0;
    std::optional<std::size_t> unknown;
};

// Adds to `equations` (of a size beyond every unknown named) the squared
// error of one syllable's curve from `start` towards the target of `slope`
// and `height`, with `basis` at the target's rate, and returns the affine
// form of the state the curve ends in.
affinestate addsyllable(const curvebasis& basis, const affinestate& start, const targetterm& slope,
                        const targetterm& height, normalequations& equations);

// The same into `final` (not `start` itself), whose storage is reused: for
// walks over many syllables.
void addsyllable(const curvebasis& basis, const affinestate& start, const targetterm& slope,
                 const targetterm& height, normalequations& equations, affinestate& final);
