#include "fit/decaytable.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "model/transient.hpp"
#include "numbers.hpp"

namespace {

// Exponentials kept at a time, in doubles (8 MiB), and the shortest piece
// of a contour too long for them.
constexpr std::size_t tablebudget = std::size_t{1} << 20;
constexpr std::size_t shortestpiece = 256;

bool samebits(float a, float b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

} // namespace

decaytable::decaytable(const std::vector<float>& rates, const ratecache& cache_) : cache(cache_)
{
    columns.reserve(rates.size());
    distinct.reserve(rates.size());
    // While the rates ascend, each is new without a search: it is above
    // every rate before it.
    bool ascending = true;
    for (const float rate : rates) {
        std::size_t c = 0;
        if (ascending && !distinct.empty() && rate > distinct.back())
            c = distinct.size();
        else
            while (c < distinct.size() && !samebits(distinct[c], rate))
                ++c;
        ascending = ascending && (distinct.empty() || rate > distinct.back());
        if (c == distinct.size())
            distinct.push_back(rate);
        columns.push_back(c);
    }
    const std::size_t n = cache.elapsed().size();
    const std::size_t budgeted = std::max<std::size_t>(distinct.size(), 1);
    piece = n * budgeted <= tablebudget ? n : std::max(shortestpiece, tablebudget / budgeted);
    piece = std::min(piece, n);
    // Every value is written before it is read.
    values = std::make_unique_for_overwrite<double[]>(piece * distinct.size());
    filled.assign(distinct.size(), 0);
    bounds.resize(distinct.size());
    fromleft.assign(distinct.size(), none);

    // The grids walk their rates upward, so one pass over both lists finds
    // every rate they share; were they in another order, a rate missed
    // would only be made again.
    const leftrates& left = cache.left();
    std::size_t j = 0;
    for (std::size_t c = 0; c < distinct.size(); ++c) {
        while (j < left.rates.size() && left.rates[j] < distinct[c])
            ++j;
        if (j == left.rates.size() || !samebits(left.rates[j], distinct[c]))
            continue;
        bounds[c] = left.bounds[j];
        if (whole() && left.decay && left.filled[j])
            fromleft[c] = j;
    }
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
        filled.assign(distinct.size(), 0);
    }
    if (filled[c])
        return;
    filled[c] = 1;
    const std::vector<float>& times = cache.elapsed();
    double* into = values.get() + c * piece;
    if (fromleft[c] != none) {
        std::memcpy(into, cache.left().decay.get() + fromleft[c] * piece, piece * sizeof(double));
        return;
    }
    const std::size_t end = std::min(first + piece, times.size());
    for (std::size_t i = first; i < end; ++i)
        into[i - first] = decayfactor(distinct[c], times[i]);
}

leftrates decaytable::leave()
{
    leftrates left;
    left.rates = std::move(distinct);
    left.bounds = std::move(bounds);
    if (whole()) {
        left.decay = std::move(values);
        left.filled = std::move(filled);
    }
    return left;
}
