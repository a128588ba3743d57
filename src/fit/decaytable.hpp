#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "fit/errorbound.hpp"
#include "fit/ratecache.hpp"

// The exponentials exp(-rate·t) that the lane kernels read in one phase,
// taken once per rate and sample instead of once per candidate, and each
// rate's bound once made. Its columns are the grid's rates without repeats
// (equal bits). A contour whose every column fits the budget is tabled
// whole; a longer one a piece of samples at a time, so that memory stays
// within the larger of 8 MiB and 256 doubles per column at every contour
// length. A column is filled only when asked for, and only once per piece;
// a rate the fit's last phase tabled whole, or bounded, is taken from it.
class decaytable {
  public:
    // `rates` as the grid walks them, repeats included. `cache` must serve
    // the phase's frame and outlive the table.
    decaytable(const std::vector<float>& rates, const ratecache& cache);

    // The distinct rates, one per column, in the order first met.
    std::size_t columncount() const { return distinct.size(); }
    float columnrate(std::size_t c) const { return distinct[c]; }
    // The column of the grid's rate at index k, and the first index whose
    // rate has column c.
    std::size_t columnof(std::size_t k) const { return columns[k]; }
    std::size_t firstrateof(std::size_t c) const;

    const std::vector<float>& elapsed() const { return cache.elapsed(); }
    // Samples per piece: all of them when the whole table fits.
    std::size_t piecelength() const { return piece; }
    bool whole() const { return piece == cache.elapsed().size(); }

    // Makes column c hold the piece of samples that starts at `first`; a
    // new `first` drops every column of the piece before.
    void require(std::size_t first, std::size_t c);
    // The piece's values of a required column, from its first sample on.
    const double* column(std::size_t c) const { return values.get() + c * piece; }
    // Whether column c's values came from the last phase, not from exp.
    bool carried(std::size_t c) const { return fromleft[c] != none; }

    // Column c's bound, once made here or by the last phase.
    const std::optional<ratebound>& bound(std::size_t c) const { return bounds[c]; }
    void setbound(std::size_t c, const ratebound& bound) { bounds[c] = bound; }

    // What the fit's next phase may take: the rates, the columns when
    // tabled whole, the bounds. The table is then empty.
    leftrates leave();

  private:
    static constexpr std::size_t none = ~std::size_t{0};

    const ratecache& cache;
    std::vector<float> distinct;
    std::vector<std::size_t> columns;
    std::size_t piece = 0;
    std::size_t piecefirst = 0;
    std::unique_ptr<double[]> values;
    std::vector<char> filled;
    std::vector<std::optional<ratebound>> bounds;
    // Per column, its column in the last phase's whole table, or none.
    std::vector<std::size_t> fromleft;
};
