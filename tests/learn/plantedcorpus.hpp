#pragma once

// Corpora made from planted targets: each category has one target, and
// every utterance is the chained curve of its syllables' targets (the
// model's own float steps, the state carried as its text reads back), plus
// Gaussian noise. What the learner must find again.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "corpus/carriedstate.hpp"
#include "model/getfinalstate.hpp"
#include "model/qta.hpp"
#include "records/target.hpp"
#include "support/scratchdir.hpp"

struct plantedcorpus {
    std::vector<std::string> labels;
    std::vector<target> targets;
    // The run list (runs.tsv), columns dir and tone.
    std::filesystem::path list;
};

struct plantedshape {
    int categories = 4;
    int utterances = 200;
    // Syllables per utterance, and samples per syllable (10 ms apart).
    int fewestsyllables = 3;
    int mostsyllables = 6;
    int fewestsamples = 10;
    int mostsamples = 30;
    // In stored values, as the noise.
    double noise = 1.0;
    // The categories' targets in stored values; none: drawn at random.
    std::vector<target> targets;
    // How often each category is drawn, relative to the others; none: all
    // alike.
    std::vector<double> weights;
    // The list's unit and scale columns (stored values are the unit times
    // the scale); none: no such columns, values in Hz.
    std::string unit;
    double scale = 1.0;
    // The value at which every utterance's first syllable starts; none: up
    // to 20 Hz (times the scale) from its target's height.
    std::optional<float> opening;
};

// Whole-number targets of tone-like shapes unless the shape gives them:
// slopes -250..250 Hz/s, heights 120..260 Hz, rates 15..60/s; the first
// syllable of an utterance starts up to 20 Hz (times the scale) from its
// target's height.
inline plantedcorpus makeplantedcorpus(const scratchdir& scratch, unsigned seed, const plantedshape& shape)
{
    std::mt19937 random(seed);
    const auto whole = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    plantedcorpus made;
    const int categories = shape.targets.empty() ? shape.categories : static_cast<int>(shape.targets.size());
    for (int c = 0; c < categories; ++c) {
        std::string label = "T";
        label += std::to_string(c + 1);
        made.labels.push_back(label);
        if (shape.targets.empty())
            made.targets.push_back({static_cast<float>(whole(-250, 250)), static_cast<float>(whole(120, 260)),
                                    static_cast<float>(whole(15, 60))});
    }
    if (!shape.targets.empty())
        made.targets = shape.targets;
    std::discrete_distribution<int> drawn(shape.weights.begin(), shape.weights.end());
    const auto category = [&] {
        return static_cast<std::size_t>(shape.weights.empty() ? whole(0, categories - 1) : drawn(random));
    };
    const int spread = static_cast<int>(20.0 * shape.scale);
    std::normal_distribution<double> noise(0.0, shape.noise);
    std::string list = shape.unit.empty() ? "dir\ttone\n" : "dir\ttone\tunit\tscale\n";
    char unitcolumns[64];
    std::snprintf(unitcolumns, sizeof unitcolumns, "\t%s\t%g", shape.unit.c_str(), shape.scale);
    for (int u = 0; u < shape.utterances; ++u) {
        const int syllables = whole(shape.fewestsyllables, shape.mostsyllables);
        motionstate state;
        double start = 0.0;
        for (int s = 0; s < syllables; ++s) {
            const std::size_t c = category();
            const target& goal = made.targets[c];
            const int samples = whole(shape.fewestsamples, shape.mostsamples);
            std::vector<float> times;
            for (int i = 0; i < samples; ++i)
                times.push_back(static_cast<float>(start + 0.01 * i));
            if (s == 0)
                state = {shape.opening ? *shape.opening
                                       : goal.height + static_cast<float>(whole(-spread, spread)),
                         0.0f, 0.0f};
            const std::vector<float> curve = qta(times, goal, state);
            std::string data = "h1\nh2\nh3\nh4\nh5\nh6\n" + std::to_string(samples) + "\n";
            for (int i = 0; i < samples; ++i) {
                char line[96];
                std::snprintf(line, sizeof line, "%d s V %.2f %.3f\n", i + 1, start + 0.01 * i,
                              static_cast<double>(curve[static_cast<std::size_t>(i)]) + noise(random));
                data += line;
            }
            char name[64];
            std::snprintf(name, sizeof name, "u%03d/s%d/", u, s);
            std::string file = name;
            file += "data";
            scratch.write(file, data);
            list += (scratch.path() / name).string();
            list += '\t';
            list += made.labels[c];
            if (!shape.unit.empty())
                list += unitcolumns;
            list += '\n';
            // The next syllable begins 10 ms after this one's last sample,
            // from where this one's curve ended.
            state = carriedstate(getfinalstate(curve, times));
            start += 0.01 * samples;
        }
    }
    made.list = scratch.write("runs.tsv", list);
    return made;
}
