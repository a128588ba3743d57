#pragma once

// Utterances made from planted targets: each syllable's curve is the
// chained curve of its planted target (the model's own float steps, the
// state carried as its text reads back) from the state the syllable before
// ended in, plus Gaussian noise from a fixed generator, so that every
// machine makes the same samples. What a joint fit must find again.

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "corpus/carriedstate.hpp"
#include "joint/jointsyllable.hpp"
#include "model/getfinalstate.hpp"
#include "model/qta.hpp"
#include "records/fitconfig.hpp"
#include "records/target.hpp"

struct plantedsyllable {
    std::vector<float> times;
    std::vector<float> observed;
    target planted;
};

struct plantedshape {
    int syllables = 5;
    int fewestsamples = 10;
    int mostsamples = 30;
    // Gaussian, in Hz.
    double noise = 1.0;
    // Planted rates are drawn from this range (1/s): slow rates leave
    // targets unreached.
    int slowestrate = 15;
    int fastestrate = 60;
};

// Normal deviates from a 64-bit generator by the polar method: the same
// numbers from every standard library.
class fixednoise {
  public:
    explicit fixednoise(std::uint64_t seed) : random(seed) {}

    double uniform() { return static_cast<double>(random() >> 11) * 0x1p-53; }

    double normal()
    {
        for (;;) {
            const double u = 2.0 * uniform() - 1.0;
            const double v = 2.0 * uniform() - 1.0;
            const double s = u * u + v * v;
            if (s > 0.0 && s < 1.0)
                return u * std::sqrt(-2.0 * std::log(s) / s);
        }
    }

    int whole(int lo, int hi) { return lo + static_cast<int>(uniform() * static_cast<double>(hi - lo + 1)); }

  private:
    std::mt19937_64 random;
};

// One utterance: whole-number targets (slopes -250..250 Hz/s, heights
// 120..260 Hz, rates as the shape says), syllables 10 ms apart at 10 ms
// frames, the first starting at rest 20 Hz from its target's height.
inline std::vector<plantedsyllable> plantutterance(std::uint64_t seed, const plantedshape& shape)
{
    fixednoise draw(seed);
    std::vector<plantedsyllable> utterance;
    motionstate state;
    float time = 0.5f;
    for (int s = 0; s < shape.syllables; ++s) {
        plantedsyllable syllable;
        syllable.planted = {static_cast<float>(draw.whole(-250, 250)),
                            static_cast<float>(draw.whole(120, 260)),
                            static_cast<float>(draw.whole(shape.slowestrate, shape.fastestrate))};
        const int count = draw.whole(shape.fewestsamples, shape.mostsamples);
        for (int i = 0; i < count; ++i) {
            syllable.times.push_back(time);
            time = static_cast<float>(static_cast<double>(time) + 0.01);
        }
        if (s == 0)
            state = {syllable.planted.height + 20.0f, 0.0f, 0.0f};
        const std::vector<float> curve = qta(syllable.times, syllable.planted, state);
        state = carriedstate(getfinalstate(curve, syllable.times));
        for (const float value : curve)
            syllable.observed.push_back(
                static_cast<float>(static_cast<double>(value) + shape.noise * draw.normal()));
        utterance.push_back(std::move(syllable));
    }
    return utterance;
}

// The ranges curvoro-extract writes for Hz, each syllable starting at rest
// from its first value.
inline fitconfig hertzconfig(float firstvalue)
{
    return {-500.0f, 500.0f, -30.0f, 30.0f, 1.0f, 150.0f, 0, {firstvalue, 0.0f, 0.0f}};
}

// The joint fit's syllables of an utterance, borrowing its samples.
inline std::vector<jointsyllable> jointsyllables(const std::vector<plantedsyllable>& utterance)
{
    std::vector<jointsyllable> syllables;
    for (const plantedsyllable& s : utterance)
        syllables.push_back({s.times, s.observed, hertzconfig(s.observed.front()), std::nullopt, std::nullopt});
    return syllables;
}
