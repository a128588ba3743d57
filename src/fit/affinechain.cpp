#include "fit/affinechain.hpp"

#include <algorithm>

#include "model/transient.hpp"
#include "numbers.hpp"

namespace {

using inputs = std::array<double, curveinputs>;

// The curve's derivatives at time t from its first sample, with decay
// e = exp(-rate·t). The curve is height + slope·t + (c1 + c2·t + c3·t²)·e
// with c1 = level - height, c2 = velocity - slope + rate·c1 and
// c3 = (acceleration - rate²·c1 + 2·rate·c2) / 2 (transientcoefficients),
// so that
//   d/dlevel        = e·(1 + rate·t + (rate·t)²/2)
//   d/dvelocity     = e·t·(1 + rate·t)
//   d/dacceleration = e·t²/2
//   d/dslope        = t - d/dvelocity
//   d/dheight       = 1 - d/dlevel.
inputs derivatives(double rate, double t, double e)
{
    const double rt = rate * t;
    const double half = 0.5 * rt * rt;
    const double level = e * (1.0 + rt + half);
    const double velocity = e * t * (1.0 + rt);
    const double acceleration = e * (0.5 * t * t);
    return {level, velocity, acceleration, t - velocity, 1.0 - level};
}

} // namespace

curvebasis curvebasisof(std::span<const float> times, std::span<const float> observed, float rate)
{
    curvebasis basis;
    const std::size_t n = times.size();
    const float origin = times[0];
    const auto rateof = static_cast<double>(rate);
    std::array<inputs, 3> last{};
    for (std::size_t i = 0; i < n; ++i) {
        const float t = times[i] - origin;
        const inputs b = derivatives(rateof, static_cast<double>(t), decayfactor(rate, t));
        const auto value = static_cast<double>(observed[i]);
        for (std::size_t r = 0; r < curveinputs; ++r) {
            for (std::size_t c = r; c < curveinputs; ++c)
                basis.gram[r * curveinputs + c] += b[r] * b[c];
            basis.moment[r] += b[r] * value;
        }
        basis.squares += value * value;
        if (i + 3 >= n)
            last[i + 3 - n] = b;
    }
    for (std::size_t r = 0; r < curveinputs; ++r)
        for (std::size_t c = 0; c < r; ++c)
            basis.gram[r * curveinputs + c] = basis.gram[c * curveinputs + r];
    // getfinalstate's steps on the last three values, each a combination
    // of the inputs: the level, the last interval's slope and the change of
    // slope divided by the last interval. Its intervals in float, as there.
    const auto dt1 = static_cast<double>(times[n - 1] - times[n - 2]);
    const auto dt2 = static_cast<double>(times[n - 2] - times[n - 3]);
    for (std::size_t c = 0; c < curveinputs; ++c) {
        const double lastslope = (last[2][c] - last[1][c]) / dt1;
        const double previousslope = (last[1][c] - last[0][c]) / dt2;
        basis.finalstate[c] = last[2][c];
        basis.finalstate[curveinputs + c] = lastslope;
        basis.finalstate[2 * curveinputs + c] = (lastslope - previousslope) / dt1;
    }
    return basis;
}

affinestate fixedstate(double level)
{
    affinestate state;
    state.constant = {level, 0.0, 0.0};
    return state;
}

affinestate addsyllable(const curvebasis& basis, const affinestate& start, const targetterm& slope,
                        const targetterm& height, normalequations& equations)
{
    affinestate final;
    addsyllable(basis, start, slope, height, equations, final);
    return final;
}

void addsyllable(const curvebasis& basis, const affinestate& start, const targetterm& slope,
                 const targetterm& height, normalequations& equations, affinestate& final)
{
    // The unknowns this syllable depends on: its start's and its target's,
    // ascending; the final state depends on the same.
    std::vector<std::size_t>& columns = final.unknowns;
    columns = start.unknowns;
    for (const targetterm* term : {&slope, &height})
        if (term->unknown) {
            const auto at = std::lower_bound(columns.begin(), columns.end(), *term->unknown);
            if (at == columns.end() || *at != *term->unknown)
                columns.insert(at, *term->unknown);
        }
    const std::size_t w = columns.size();
    const auto columnof = [&](std::size_t unknown) {
        return static_cast<std::size_t>(std::lower_bound(columns.begin(), columns.end(), unknown) -
                                        columns.begin());
    };
    // The start's coefficients in the final columns (3 × w), and where the
    // slope and height enter: q + P·d with P's first three rows these and
    // its last two the target's columns.
    std::vector<std::array<double, 3>>& startcolumns = final.coefficients;
    startcolumns.assign(w, {0.0, 0.0, 0.0});
    for (std::size_t k = 0; k < start.unknowns.size(); ++k)
        startcolumns[columnof(start.unknowns[k])] = start.coefficients[k];
    const std::size_t none = w;
    const std::size_t slopecolumn = slope.unknown ? columnof(*slope.unknown) : none;
    const std::size_t heightcolumn = height.unknown ? columnof(*height.unknown) : none;
    const inputs q{start.constant[0], start.constant[1], start.constant[2], slope.reference,
                   height.reference};
    const auto pentry = [&](std::size_t r, std::size_t c) {
        if (r < 3)
            return startcolumns[c][r];
        return (r == 3 ? c == slopecolumn : c == heightcolumn) ? 1.0 : 0.0;
    };

    // The squared error is qᵀGq - 2qᵀg + Σo² + 2dᵀPᵀ(Gq - g) + dᵀPᵀGP·d,
    // G the basis's gram and g its moment. The constant per syllable,
    // before it joins the corpus's, so that its cancellation stays small.
    inputs gq{};
    for (std::size_t r = 0; r < curveinputs; ++r) {
        double sum = 0.0;
        for (std::size_t c = 0; c < curveinputs; ++c)
            sum += basis.gram[r * curveinputs + c] * q[c];
        gq[r] = sum;
    }
    double quadratic = 0.0;
    double cross = 0.0;
    for (std::size_t r = 0; r < curveinputs; ++r) {
        quadratic += q[r] * gq[r];
        cross += q[r] * basis.moment[r];
    }
    const double twicecross = 2.0 * cross;
    const double own = (quadratic - twicecross) + basis.squares;
    equations.constant += own;

    // G·P column by column, then Pᵀ·(G·P) and Pᵀ·(Gq - g) into the
    // equations.
    const std::size_t n = equations.size;
    // On the stack for the widths of a category search; a joint fit of a
    // long utterance may need more.
    constexpr std::size_t stackwidth = 64;
    std::array<double, curveinputs * stackwidth> onstack;
    std::vector<double> onheap;
    if (w > stackwidth)
        onheap.resize(curveinputs * w);
    double* gp = w > stackwidth ? onheap.data() : onstack.data();
    for (std::size_t c = 0; c < w; ++c)
        for (std::size_t r = 0; r < curveinputs; ++r) {
            double sum = 0.0;
            for (std::size_t k = 0; k < curveinputs; ++k)
                sum += basis.gram[r * curveinputs + k] * pentry(k, c);
            gp[c * curveinputs + r] = sum;
        }
    for (std::size_t c = 0; c < w; ++c) {
        double sum = 0.0;
        for (std::size_t r = 0; r < curveinputs; ++r)
            sum += pentry(r, c) * (gq[r] - basis.moment[r]);
        equations.gradient[columns[c]] += sum;
        double* row = equations.matrix.data() + columns[c] * n;
        for (std::size_t c2 = 0; c2 < w; ++c2) {
            double entry = 0.0;
            for (std::size_t r = 0; r < curveinputs; ++r)
                entry += pentry(r, c) * gp[c2 * curveinputs + r];
            row[columns[c2]] += entry;
        }
    }

    // The final state: F·q and F·P, F the basis's final-state rows. The
    // start's columns are read before each is overwritten.
    std::array<double, 3> constant{};
    for (std::size_t s = 0; s < 3; ++s) {
        const double* frow = basis.finalstate.data() + s * curveinputs;
        double sum = 0.0;
        for (std::size_t k = 0; k < curveinputs; ++k)
            sum += frow[k] * q[k];
        constant[s] = sum;
    }
    for (std::size_t c = 0; c < w; ++c) {
        std::array<double, curveinputs> column{};
        for (std::size_t k = 0; k < curveinputs; ++k)
            column[k] = pentry(k, c);
        for (std::size_t s = 0; s < 3; ++s) {
            const double* frow = basis.finalstate.data() + s * curveinputs;
            double sum = 0.0;
            for (std::size_t k = 0; k < curveinputs; ++k)
                sum += frow[k] * column[k];
            startcolumns[c][s] = sum;
        }
    }
    final.constant = constant;
}
