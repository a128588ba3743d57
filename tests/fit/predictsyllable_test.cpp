#include "fit/predictsyllable.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include "fit/sse.hpp"
#include "model/getfinalstate.hpp"
#include "model/qta.hpp"
#include "model/tabledcurve.hpp"

namespace {

std::uint32_t bitsof(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

// The curve from tabled exponentials is qta's curve, bit for
// bit, and its error and final state are sse's and getfinalstate's: over
// random targets, states and sample times, rates up to where the
// exponential underflows, and times that do not start at zero.
TEST(PredictSyllable, TheProgramsCurveErrorAndFinalState)
{
    std::mt19937 random(23);
    std::uniform_real_distribution<float> slope(-600.0f, 600.0f);
    std::uniform_real_distribution<float> height(50.0f, 400.0f);
    std::uniform_real_distribution<float> rate(0.0f, 400.0f);
    std::uniform_real_distribution<float> noise(-20.0f, 20.0f);
    std::uniform_int_distribution<int> count(3, 60);
    for (int trial = 0; trial < 3000; ++trial) {
        const int n = count(random);
        const float start = static_cast<float>(trial % 7) * 0.37f;
        std::vector<float> times;
        std::vector<float> observed;
        for (int i = 0; i < n; ++i) {
            times.push_back(start + static_cast<float>(i) * 0.01f);
            observed.push_back(height(random));
        }
        // Every tenth trial a rate whose exponent passes 1024 in the
        // syllable: its exponentials become +0.
        const float chosenrate = trial % 10 == 0 ? 30000.0f : rate(random);
        const target goal{slope(random), height(random), chosenrate};
        const motionstate initial{height(random), noise(random) * 50.0f, noise(random) * 2000.0f};
        std::vector<double> decays(times.size());
        tabledecays(times, goal.rate, decays);
        std::vector<float> curve(times.size() + 5);
        const syllablefit fit = predictsyllable(times, observed, goal, initial, decays, curve);
        const std::vector<float> expected = qta(times, goal, initial);
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(bitsof(curve[i]), bitsof(expected[i])) << "trial " << trial << " sample " << i;
        EXPECT_EQ(bitsof(fit.error), bitsof(sse(observed, expected)));
        const motionstate end = getfinalstate(expected, times);
        EXPECT_EQ(bitsof(fit.finalstate.level), bitsof(end.level));
        EXPECT_EQ(bitsof(fit.finalstate.velocity), bitsof(end.velocity));
        EXPECT_EQ(bitsof(fit.finalstate.acceleration), bitsof(end.acceleration));
    }
}

} // namespace
