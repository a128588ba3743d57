#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

// The samples' times since the first, as the curve measures them: one
// float subtraction each.
std::vector<float> elapsedtimes(std::span<const float> times);

// The exponentials exp(-rate·t) that the lane kernels read, taken once per
// rate and sample instead of once per candidate. Its columns are the
// grid's rates without repeats (equal bits). A contour whose every column
// fits the budget is tabled whole; a longer one a piece of samples at a
// time, so that memory stays within the larger of 8 MiB and 256 doubles
// per column at every contour length. A column is filled only when asked
// for, and only once per piece. Owns everything it reads.
class decaytable {
  public:
    // `rates` as the grid walks them, repeats included; `elapsed` from
    // elapsedtimes.
    decaytable(const std::vector<float>& rates, std::vector<float> elapsed);

    // The distinct rates, one per column, in the order first met.
    std::size_t columncount() const { return distinct.size(); }
    float columnrate(std::size_t c) const { return distinct[c]; }
    // The column of the grid's rate at index k, and the first index whose
    // rate has column c.
    std::size_t columnof(std::size_t k) const { return columns[k]; }
    std::size_t firstrateof(std::size_t c) const;

    const std::vector<float>& elapsed() const { return times; }
    // Samples per piece: all of them when the whole table fits.
    std::size_t piecelength() const { return piece; }

    // Makes column c hold the piece of samples that starts at `first`; a
    // new `first` drops every column of the piece before.
    void require(std::size_t first, std::size_t c);
    // The piece's values of a required column, from its first sample on.
    const double* column(std::size_t c) const { return values.get() + c * piece; }

  private:
    std::vector<float> distinct;
    std::vector<std::size_t> columns;
    std::vector<float> times;
    std::size_t piece = 0;
    std::size_t piecefirst = 0;
    std::unique_ptr<double[]> values;
    std::vector<bool> filled;
};
