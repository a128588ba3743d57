#include "fit/decaytable.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "model/transient.hpp"
#include "numbers.hpp"

namespace {

// Exponentials kept at a time, in doubles (8 MiB), and the shortest piece
// of a contour too long for them.
constexpr std::size_t tablebudget = std::size_t{1} << 20;
constexpr std::size_t shortestpiece = 256;

} // namespace

std::vector<float> elapsedtimes(std::span<const float> times)
{
    std::vector<float> elapsed(times.size());
    for (std::size_t i = 0; i < times.size(); ++i)
        elapsed[i] = times[i] - times[0];
    return elapsed;
}

decaytable::decaytable(const std::vector<float>& rates, std::vector<float> elapsed)
    : times(std::move(elapsed))
{
    for (const float rate : rates) {
        std::size_t c = 0;
        while (c < distinct.size() &&
               std::bit_cast<std::uint32_t>(distinct[c]) != std::bit_cast<std::uint32_t>(rate))
            ++c;
        if (c == distinct.size())
            distinct.push_back(rate);
        columns.push_back(c);
    }
    const std::size_t n = times.size();
    const std::size_t budgeted = std::max<std::size_t>(distinct.size(), 1);
    piece = n * budgeted <= tablebudget ? n : std::max(shortestpiece, tablebudget / budgeted);
    piece = std::min(piece, n);
    // Every value is written before it is read.
    values = std::make_unique_for_overwrite<double[]>(piece * distinct.size());
    filled.assign(distinct.size(), false);
}

std::size_t decaytable::firstrateof(std::size_t c) const
{
    std::size_t k = 0;
    while (columns[k] != c)
        ++k;
    return k;
}

void decaytable::require(std::size_t first, std::size_t c)
{
    if (first != piecefirst) {
        piecefirst = first;
        filled.assign(distinct.size(), false);
    }
    if (filled[c])
        return;
    filled[c] = true;
    const std::size_t end = std::min(first + piece, times.size());
    double* into = values.get() + c * piece;
    for (std::size_t i = first; i < end; ++i)
        into[i - first] = decayfactor(distinct[c], times[i]);
}
