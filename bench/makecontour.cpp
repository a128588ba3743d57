// makecontour SHAPE SAMPLES SEED: writes a data file of SAMPLES samples at
// 10 ms steps to standard output, for the benchmarks. The syllable shapes
// (rising, falling, level, dipping, peaking) start at 0.5 s and stay
// within 180-230 Hz; "wave" is a slow wave of 20 Hz around 200 Hz, as
// longfit.sh fits; "declining" is a model curve from 190 Hz towards a
// declining target line (the search benchmark's contour). The noise comes
// from a fixed generator (Park-Miller), so every machine writes the same
// file.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "model/qta.hpp"

namespace {

class parkmiller {
  public:
    explicit parkmiller(long seed) : state(seed % 2147483647 > 0 ? seed % 2147483647 : 1) {}

    // Uniform in [-1, 1).
    double next()
    {
        state = state * 16807 % 2147483647;
        return 2.0 * static_cast<double>(state) / 2147483647.0 - 1.0;
    }

  private:
    long long state;
};

bool syllable(std::string_view shape)
{
    return shape == "rising" || shape == "falling" || shape == "level" || shape == "dipping" ||
           shape == "peaking";
}

double syllablevalue(std::string_view shape, double u)
{
    const double pi = std::acos(-1.0);
    if (shape == "rising")
        return 185.0 + 35.0 * u * u;
    if (shape == "falling")
        return 225.0 - 45.0 * u;
    if (shape == "level")
        return 200.0 + 2.0 * u;
    if (shape == "dipping")
        return 195.0 - 25.0 * std::sin(pi * u);
    return 190.0 + 25.0 * std::sin(pi * u);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: makecontour SHAPE SAMPLES SEED\n", stderr);
        return 2;
    }
    const std::string_view shape = argv[1];
    const long samples = std::strtol(argv[2], nullptr, 10);
    if ((!syllable(shape) && shape != "wave" && shape != "declining") || samples < 3) {
        std::fputs("makecontour: unknown shape or fewer than 3 samples\n", stderr);
        return 2;
    }
    parkmiller noise(std::strtol(argv[3], nullptr, 10));
    const double start = syllable(shape) ? 0.5 : 0.0;

    std::vector<float> model;
    if (shape == "declining") {
        std::vector<float> times;
        for (long i = 0; i < samples; ++i)
            times.push_back(static_cast<float>(i) * 0.01f);
        // A gentle declination, spread over the longest contours so that
        // they stay in a voice's range.
        const float duration = times.back();
        const float slope = duration <= 10.0f ? -10.0f : -100.0f / duration;
        model = qta(times, {slope, 215.0f, 28.0f}, {190.0f, 0.0f, 0.0f});
    }

    std::printf("bench contour\n%s\nspeaker\nseconds hertz\nframe label voicing time f0\n----\n%ld\n",
                argv[1], samples);
    for (long i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) * 0.01;
        double value = 0.0;
        if (syllable(shape))
            value = syllablevalue(shape, static_cast<double>(i) / static_cast<double>(samples - 1)) +
                    0.6 * noise.next();
        else if (shape == "wave")
            value = 200.0 + 20.0 * std::sin(t * 0.7) + noise.next();
        else
            value = static_cast<double>(model[static_cast<std::size_t>(i)]) + 1.4 * noise.next();
        std::printf("%ld %s V %.2f %.2f\n", i + 1, argv[1], start + t, value);
    }
    return 0;
}
