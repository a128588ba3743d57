#pragma once

// One syllable of a joint fit scored the program's way: its curve from a
// start towards a grid point's target (qta's values, from exponentials
// tabled once per rate), its float error (sse), its final state
// (getfinalstate) and its term of the objective (the error in double plus
// the weighted penalty).

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "fit/searchgrid.hpp"
#include "joint/jointsyllable.hpp"
#include "joint/syllablegrid.hpp"
#include "records/motionstate.hpp"
#include "records/target.hpp"

// What a syllable's curve gives.
struct syllablescore {
    float error = 0.0f;
    double term = 0.0;
    motionstate finalstate;
};

// The pieces of one fitted syllable that every candidate shares. Holds
// what it is given by reference: the syllable must outlive it.
class syllablescorer {
  public:
    syllablescorer(const jointsyllable& syllable, double penalty);

    const jointsyllable& syllable() const { return *source; }
    const searchframe& frame() const { return search; }
    const syllablegrid& grid() const { return values; }
    std::span<const float> elapsed() const { return times; }

    // The target of a grid point: its height as curvoro derives it.
    target targetof(const gridpoint& point) const;

    // exp(-rate·t) at every sample (decayfactor), tabled at its first use.
    const std::vector<double>& decays(float rate);

    // The curve of `point` from `start`, and what it gives.
    syllablescore score(const motionstate& start, const gridpoint& point);

    // The term of a point whose float error is already known (the lane
    // kernel's), from `start`: the error in double, plus the penalty.
    double termof(float error, const motionstate& start, const gridpoint& point);

    // The final state of the curve of `point` from `start`: its last three
    // values only.
    motionstate finalof(const motionstate& start, const gridpoint& point);

    double penaltyweight() const { return weight; }

  private:
    void curveof(const motionstate& start, const target& goal, std::span<float> curve);
    double penaltyof(const motionstate& start, const target& goal, std::span<const float> curve);

    const jointsyllable* source;
    double weight;
    searchframe search;
    syllablegrid values;
    std::vector<float> times;
    double spread = 0.0;
    std::map<std::uint32_t, std::vector<double>> tables;
    std::vector<float> curve;
    std::vector<float> reference;
};
