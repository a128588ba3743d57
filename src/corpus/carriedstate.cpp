#include "corpus/carriedstate.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "files/writeoutput.hpp"
#include "numbers.hpp"

namespace {

// fscanf's "%f" converts as strtof does.
float readnumber(const std::string& text)
{
    return std::strtof(text.c_str(), nullptr);
}

// The slow path, rarely taken: kept out of the three inlined copies below.
[[gnu::noinline, gnu::cold]] float bytext(float value)
{
    return readnumber(resultnumber(value));
}

// Inlined into carriedstate three times: a call per value would spill each
// result to memory and read the three back as one, a stall that costs the
// learner's hot loop more than the arithmetic.
[[gnu::always_inline]] inline float carriedvalue(float value)
{
    // Below 2^30 the six-decimal count stays below 2^50: a whole double.
    if (!(std::fabs(value) < 1073741824.0f))
        return bytext(value);
    const double scaled = static_cast<double>(value) * 1e6;
    // Keeps the sign of a value that rounds to zero: "-0.000000".
    const double decimals = std::nearbyint(scaled);
    float guess = static_cast<float>(decimals / 1e6);
    // Zero, with the sign "%f" printed, is exact.
    if (decimals == 0.0)
        return guess;
    // The guess is within a unit in the last place of the nearest float;
    // the decimals lie between the midpoints to its neighbours, each exact
    // in double (25 bits) and exact again times 10^6 (39 bits). The
    // neighbours of a finite float other than zero are its bit patterns
    // one up and one down, towards and away from zero.
    for (int step = 0; step < 4; ++step) {
        const std::uint32_t pattern = std::bit_cast<std::uint32_t>(guess);
        const float larger = std::bit_cast<float>(pattern + 1u);
        const float smaller = std::bit_cast<float>(pattern - 1u);
        const bool positive = guess > 0.0f;
        const float below = positive ? smaller : larger;
        const float above = positive ? larger : smaller;
        const double low = (static_cast<double>(guess) + static_cast<double>(below)) / 2.0 * 1e6;
        const double high = (static_cast<double>(guess) + static_cast<double>(above)) / 2.0 * 1e6;
        if (decimals < low) {
            guess = below;
        } else if (decimals > high) {
            guess = above;
        } else if (decimals == low || decimals == high) {
            // A tie goes to the neighbour with the even significand, as
            // strtof rounds.
            const float other = decimals == low ? below : above;
            return (pattern & 1u) == 0 ? guess : other;
        } else {
            return guess;
        }
    }
    return bytext(value);
}

} // namespace

std::array<std::string, 3> carriedtext(const motionstate& finalstate)
{
    return {resultnumber(finalstate.level), resultnumber(finalstate.velocity),
            resultnumber(finalstate.acceleration)};
}

motionstate readcarried(const std::array<std::string, 3>& text)
{
    return {readnumber(text[0]), readnumber(text[1]), readnumber(text[2])};
}

motionstate carriedstate(const motionstate& finalstate)
{
    return {carriedvalue(finalstate.level), carriedvalue(finalstate.velocity),
            carriedvalue(finalstate.acceleration)};
}
