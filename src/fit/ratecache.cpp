/*
 * Prepares what the phases of one fit share and decides whether a frame may use it. The elapsed
 * times are derived the same way when building and when checking, so equal input gives equal bits.
 */
#include "fit/ratecache.hpp"

#include <bit>
#include <cstdint>

#include "numbers.hpp"

std::vector<float> elapsedtimes(std::span<const float> times)
{
    std::vector<float> elapsed(times.size());
    // Empty input never reads times[0].
    for (std::size_t i = 0; i < times.size(); ++i)
        elapsed[i] = times[i] - times[0];
    return elapsed;
}

ratecache::ratecache(const searchframe& frame)
    : observed(frame.observed.begin(), frame.observed.end()), initial(frame.initial),
      times(elapsedtimes(frame.times)),
      samples(scaleofsamples(times.data(), frame.observed.data(), times.size()))
{
}

bool ratecache::serves(const searchframe& frame) const
{
    // Compares bits, so a NaN matches itself, while 0 and -0 differ.
    auto same = [](float a, float b) {
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    };
    // Sizes come first, as the loop below indexes both frames by the cache's length.
    if (frame.times.size() != times.size() || frame.observed.size() != observed.size() ||
        !same(frame.initial.level, initial.level) || !same(frame.initial.velocity, initial.velocity) ||
        !same(frame.initial.acceleration, initial.acceleration))
        return false;
    for (std::size_t i = 0; i < times.size(); ++i)
        if (!same(frame.times[i] - frame.times[0], times[i]) || !same(frame.observed[i], observed[i]))
            return false;
    return true;
}
