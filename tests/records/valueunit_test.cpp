// inunit rounds each quotient to float, also where a compiler meets several
// side by side: GCC 12's straight-line vectorizer divided such pairs in
// double and kept the double quotients, so the build turns it off.

#include "records/valueunit.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>

#include "records/motionstate.hpp"

namespace {

// A start state in the unit, side by side with its jump from the first
// value, as a table's start columns are formed.
[[gnu::noipa]] std::array<double, 4> startinunit(const motionstate& state, double first,
                                                 const valueunit& unit)
{
    return {static_cast<double>(inunit(state.level, unit)), static_cast<double>(inunit(state.velocity, unit)),
            static_cast<double>(inunit(state.acceleration, unit)),
            (static_cast<double>(state.level) - first) / unit.scale};
}

TEST(ValueUnit, EachQuotientRoundedToFloat)
{
    valueunit tenths;
    tenths.name = "st";
    tenths.scale = 3.0;
    const motionstate state{1.0f, 2.0f, 7.0f};
    const std::array<double, 4> got = startinunit(state, 0.5, tenths);
    const std::array<float, 3> stored{state.level, state.velocity, state.acceleration};
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // One third is not a float: its double differs from its float.
        const float expected = static_cast<float>(static_cast<double>(stored[i]) / 3.0);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got[i]),
                  std::bit_cast<std::uint64_t>(static_cast<double>(expected)))
            << "value " << i;
    }
}

} // namespace
