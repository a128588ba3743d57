#pragma once

// Seeded random contours, starting states and search grids for the tests
// that hold the fast search to the plain one: pitch-like and arbitrary
// floats, specials, equal and decreasing times, grids near the edges.

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

#include "fit/searchgrid.hpp"
#include "records/contour.hpp"
#include "records/fitconfig.hpp"

namespace randomsearch {

inline constexpr float infinite = std::numeric_limits<float>::infinity();
inline constexpr float notanumber = std::numeric_limits<float>::quiet_NaN();

inline unsigned long fromenvironment(const char* name, unsigned long fallback)
{
    const char* text = std::getenv(name);
    return text != nullptr ? std::strtoul(text, nullptr, 10) : fallback;
}

class randominput {
  public:
    explicit randominput(unsigned long seed) : engine(seed) {}

    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine); }
    float real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(engine); }
    bool chance(double p) { return std::bernoulli_distribution(p)(engine); }

    // Any float at all: every exponent, both signs, now and then a special.
    float anyfloat()
    {
        if (chance(0.03))
            return std::array<float, 5>{infinite, -infinite, notanumber, 1e-40f,
                                        -0.0f}[static_cast<std::size_t>(uniform(0, 4))];
        const float mantissa = real(-1.0f, 1.0f);
        return std::ldexp(mantissa, uniform(-30, 40));
    }

    int length()
    {
        const int kind = uniform(0, 9);
        return kind < 6 ? uniform(3, 50) : kind < 9 ? uniform(51, 200) : uniform(201, 500);
    }

    contour samples()
    {
        const int n = length();
        contour data;
        const int timekind = uniform(0, 9);
        float t = chance(0.3) ? real(-5, 5) : 0.0f;
        for (int i = 0; i < n; ++i) {
            data.times.push_back(t);
            if (timekind < 6)
                t += 0.01f;
            else if (timekind < 7)
                t += chance(0.3) ? 0.0f : real(0, 0.02f); // equal times
            else if (timekind < 8)
                t -= real(0, 0.02f); // decreasing
            else
                t = anyfloat();
        }
        const bool pitchlike = chance(0.7);
        const float base = real(80, 300);
        const float trend = real(-300, 300);
        for (int i = 0; i < n; ++i) {
            const float x = static_cast<float>(i) * 0.01f;
            data.observed.push_back(pitchlike ? base + trend * x + real(-2, 2) : anyfloat());
        }
        if (chance(0.05))
            data.observed[static_cast<std::size_t>(uniform(0, n - 1))] = chance(0.5) ? notanumber : infinite;
        if (chance(0.03))
            data.times[static_cast<std::size_t>(uniform(0, n - 1))] = chance(0.5) ? notanumber : -infinite;
        return data;
    }

    motionstate initial(const contour& data)
    {
        if (chance(0.8))
            return {data.observed[0] + real(-5, 5), real(-50, 50), real(-500, 500)};
        return {anyfloat(), anyfloat(), anyfloat()};
    }

    // A sequence as the search builds them, with widths near the edges
    // where lane groups fill, spill over or stay empty.
    std::vector<float> sequence(float step, int longest)
    {
        // Now and then far from zero, where the double sums of the curve
        // cancel and their grouping shows in the float result.
        const float reach = chance(0.15) ? real(1e4f, 8e6f) : 60.0f;
        std::vector<float> values;
        if (chance(0.5)) {
            const float lo = std::round(real(-reach, reach));
            const float widths[] = {0.0f, 1.5f * step, 1.5f * step + 0.1f, 2.5f * step,
                                    real(0, step * static_cast<float>(longest))};
            values = coarsesequence(lo, lo + widths[uniform(0, 4)], step);
        } else {
            const float centre = chance(0.7) ? std::round(real(-reach, reach)) : real(-reach, reach);
            values = finesequence(centre, std::round(real(0.5f, static_cast<float>(longest) / 2.0f)));
        }
        if (values.size() > static_cast<std::size_t>(longest))
            values.resize(static_cast<std::size_t>(longest));
        if (!values.empty() && chance(0.1))
            values.insert(values.begin() + uniform(0, static_cast<int>(values.size()) - 1), values.front());
        return values;
    }

    searchgrid grid(bool levelslope, bool heldrate)
    {
        searchgrid g;
        g.slopes = levelslope ? std::vector<float>{0.0f} : sequence(20.0f, 6);
        g.offsets = sequence(5.0f, 12);
        g.rates = heldrate ? std::vector<float>{chance(0.5) ? 0.0f : real(-10, 80)} : sequence(10.0f, 26);
        return g;
    }

    // One case of the differential test of the fast search; defined below.
    struct differentialcase differential();

    std::mt19937_64 engine;
};

// How the best carried into a phase is made: none (the starting error), or
// the best of the grid's last slope, with its error or the float above it.
enum class carriedbest { none, equal, above };

// A case of the differential test: a contour and its starting state, a
// slope range searched or held, now and then the height rule of the other
// slope mode, a grid, and the best carried in. The error bound's test walks
// the same cases.
struct differentialcase {
    contour data;
    fitconfig config;
    bool otherslopemode = false;
    searchgrid grid;
    carriedbest carried = carriedbest::none;

    // The frame over this case's own samples: valid while the case is.
    searchframe frame() const
    {
        searchframe f = makesearchframe(config, data.times, data.observed);
        if (otherslopemode)
            f.levelslope = !f.levelslope;
        return f;
    }
};

inline differentialcase randominput::differential()
{
    differentialcase c;
    c.data = samples();
    c.config.initial = initial(c.data);
    c.config.slopemin = 0;
    c.config.slopemax = chance(0.3) ? 0.0f : 100.0f;
    c.otherslopemode = chance(0.1);
    const bool levelslope = islevelslope(c.config.slopemin, c.config.slopemax) != c.otherslopemode;
    const bool heldrate = chance(0.25);
    c.grid = grid(levelslope, heldrate);
    if (chance(0.4))
        c.carried = chance(0.5) ? carriedbest::equal : carriedbest::above;
    return c;
}

} // namespace randomsearch
