#pragma once

#include <optional>
#include <vector>

#include "corpus/restart.hpp"
#include "learn/corpus.hpp"
#include "records/target.hpp"

// One syllable as predicted from the targets of the categories.
struct predictedsyllable {
    // How the walk started it.
    startdecision start;
    // Whether it has a curve: its data was read and its category has a
    // target.
    bool predicted = false;
    std::vector<float> curve;
    float error = 0.0f;
};

// Predicts each utterance of `utterances` (indices into data.utterances)
// syllable by syllable, walked by walkchain with the gap limit `maxgap`:
// the first from its first observed value at rest, each further one from
// the final state of the curve before it (carriedstate) unless the walk
// restarts it. A syllable without a curve makes the next one restart.
// Returns one entry per list row; rows of other utterances stay
// unpredicted.
std::vector<predictedsyllable> predictcorpus(const corpus& data, const std::vector<std::size_t>& utterances,
                                             const std::vector<std::optional<target>>& targets,
                                             std::optional<double> maxgap);

// Every utterance of the corpus, in order.
std::vector<std::size_t> allutterances(const corpus& data);
