#pragma once

#include <cstddef>

#include "fit/errorbound.hpp"

// A lower bound on the errors of several syllables together for one
// candidate target (slope m, height b, rate λ) that they all take, each
// syllable from a start state of its own that the candidate does not
// change: the first syllables of a category in the utterances of a corpus,
// whose starts come from syllables before them. Each syllable's bound
// (errorbound.hpp, taken at λ from its own start) adds its quadratic's
// coefficients and, for every candidate of a box (|m| at most
// `largestslope`, |b| at most `largestheight`), the most its slack and its
// allowance can be. docs/errorbound.md derives it (section 9) under these
// names.
struct summedbound {
    // The sum of the syllables' quadratics q(m, b).
    double rr = 0.0, rm = 0.0, rb = 0.0, mm = 0.0, mb = 0.0, bb = 0.0;
    // Σ quadraticslack · scale², Σ scale² and Σ allowance², at the box's
    // largest |m| and |b|, rounded up.
    double slack = 0.0;
    double scalesq = 0.0;
    double allowancesq = 0.0;
    // Syllables added, and the most samples of one.
    std::size_t syllables = 0;
    std::size_t largestcount = 0;
};

// Adds a syllable of `samplecount` samples whose bound is `one`; a bound
// that is not usable adds nothing (its error is only known to be at least
// 0).
void addsyllablebound(summedbound& sum, const ratebound& one, std::size_t samplecount, double largestslope,
                      double largestheight);

// Adds another sum of the same box.
void addsummedbound(summedbound& sum, const summedbound& other);

// A lower bound on the exact sum of the syllables' errors as sse gives them
// (each its double sum of squares narrowed to float) for the candidate of
// slope `slope` and height `height` inside the box; 0 when nothing is
// known, never a NaN.
double lowesterror(const summedbound& sum, float slope, float height);
