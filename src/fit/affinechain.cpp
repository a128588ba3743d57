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
    // The unknowns this syllable depends on: its start's and its target's.
    std::vector<std::size_t> columns = start.unknowns;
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
    // The inputs as q + P·d: q at the reference point, P (5 × w) how they
    // move with the unknowns.
    const inputs q{start.constant[0], start.constant[1], start.constant[2], slope.reference,
                   height.reference};
    std::vector<double> p(curveinputs * w, 0.0);
    for (std::size_t k = 0; k < start.unknowns.size(); ++k) {
        const std::size_t c = columnof(start.unknowns[k]);
        for (std::size_t r = 0; r < 3; ++r)
            p[r * w + c] = start.coefficients[k][r];
    }
    if (slope.unknown)
        p[3 * w + columnof(*slope.unknown)] = 1.0;
    if (height.unknown)
        p[4 * w + columnof(*height.unknown)] = 1.0;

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

    const std::size_t n = equations.size;
    std::vector<double> gp(curveinputs * w, 0.0);
    for (std::size_t r = 0; r < curveinputs; ++r)
        for (std::size_t c = 0; c < w; ++c) {
            double sum = 0.0;
            for (std::size_t k = 0; k < curveinputs; ++k)
                sum += basis.gram[r * curveinputs + k] * p[k * w + c];
            gp[r * w + c] = sum;
        }
    for (std::size_t c = 0; c < w; ++c) {
        double sum = 0.0;
        for (std::size_t r = 0; r < curveinputs; ++r)
            sum += p[r * w + c] * (gq[r] - basis.moment[r]);
        equations.gradient[columns[c]] += sum;
        for (std::size_t c2 = 0; c2 < w; ++c2) {
            double entry = 0.0;
            for (std::size_t r = 0; r < curveinputs; ++r)
                entry += p[r * w + c] * gp[r * w + c2];
            equations.matrix[columns[c] * n + columns[c2]] += entry;
        }
    }

    affinestate final;
    final.unknowns = columns;
    final.coefficients.resize(w);
    for (std::size_t s = 0; s < 3; ++s) {
        const double* row = basis.finalstate.data() + s * curveinputs;
        double constant = 0.0;
        for (std::size_t k = 0; k < curveinputs; ++k)
            constant += row[k] * q[k];
        final.constant[s] = constant;
        for (std::size_t c = 0; c < w; ++c) {
            double sum = 0.0;
            for (std::size_t k = 0; k < curveinputs; ++k)
                sum += row[k] * p[k * w + c];
            final.coefficients[c][s] = sum;
        }
    }
    return final;
}
