#include "fit/errorbound.hpp"

#include <algorithm>
#include <cmath>

namespace {

// Unit roundoffs of float and double.
constexpr double floatunit = 0x1p-24;
constexpr double doubleunit = 0x1p-53;

// γk = k·u / (1 - k·u) bounds the relative error of k roundings in a row.
constexpr double gamma(int k, double unit)
{
    return k * unit / (1.0 - k * unit);
}

// The kernel's curve takes at most 14 float or double roundings from the
// inputs to any of its terms; our own double sums take at most 8.
constexpr double curverounding = gamma(14, floatunit);
constexpr double sumrounding = gamma(8, doubleunit);

// Covers the relative error of a sum of up to 2^31 non-negative terms in
// double, and of its square root.
constexpr double sumroundup = 1.0 + 0x1p-20;
// Covers the few roundings that combine the norms into allowances.
constexpr double allowanceroundup = 1.0 + 0x1p-30;

double rootup(double sum)
{
    return std::sqrt(sum) * sumroundup;
}

} // namespace

ratesums::ratesums(float rate_, const motionstate& initial)
    : rate(rate_), level(initial.level), velocity(initial.velocity)
{
    // Products of two floats are exact in double.
    const double acceleration = initial.acceleration;
    const double ratelevel = rate * level;
    lineart = velocity + ratelevel;
    squaret = (0.5 * acceleration + rate * velocity) + 0.5 * (rate * ratelevel);
    ratemagnitude = std::fabs(rate);
    lineartmagnitude = std::fabs(velocity) + ratemagnitude * std::fabs(level);
    squaretmagnitude = 0.5 * std::fabs(acceleration) + ratemagnitude * std::fabs(velocity) +
                       1.5 * (ratemagnitude * ratemagnitude) * std::fabs(level);
}

void ratesums::add(const float* elapsed, const float* observed, const double* decay, std::size_t count)
{
    const double absolutelevel = std::fabs(level);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = elapsed[i];
        const double o = observed[i];
        const double e = decay[i];
        const double ratet = rate * t;

        // The real curve is m·gm + b·gb + g0; r is the observed value less g0.
        const double gb = 1.0 - e * ((1.0 + ratet) + 0.5 * (ratet * ratet));
        const double gm = t - e * (t + ratet * t);
        const double g0 = e * ((level + lineart * t) + (squaret * t) * t);
        const double r = o - g0;
        rr += r * r;
        rm += r * gm;
        rb += r * gb;
        mm += gm * gm;
        mb += gm * gb;
        bb += gb * gb;

        // The same terms with every sign made positive and the cancelling
        // parts of c3 kept apart: what each rounding can scale.
        const double at = std::fabs(t);
        const double art = std::fabs(ratet);
        const double constant = e * ((absolutelevel + lineartmagnitude * at) + (squaretmagnitude * at) * at);
        const double slope = at + e * (at + art * at);
        const double height = 1.0 + e * ((1.0 + art) + 1.5 * (art * art));
        // Products that fall below the normal range lose up to 2^-150 each
        // instead of a relative share; later products can scale that loss.
        const double spread = (1.0 + ratemagnitude) * ((1.0 + at) * (1.0 + at)) * (1.0 + e);
        const double underflow = 0x1p-145 * spread + 0x1p-149;
        constantsq += constant * constant;
        slopesq += slope * slope;
        heightsq += height * height;
        observedsq += o * o;
        underflowsq += underflow * underflow;
    }
    samples += count;
}

ratebound ratesums::finish() const
{
    ratebound bound;
    bound.rr = rr;
    bound.rm = rm;
    bound.rb = rb;
    bound.mm = mm;
    bound.mb = mb;
    bound.bb = bb;
    bound.rootrr = rootup(rr);
    bound.rootmm = rootup(mm);
    bound.rootbb = rootup(bb);
    // Each of the six sums carries at most (n + 1) roundings; evaluating q
    // from them adds a few more, and 2^-52 is twice the double unit.
    bound.quadraticslack = (static_cast<double>(samples) + 32.0) * 0x1p-52;

    const double rounding = curverounding + sumrounding;
    bound.allowance = (rounding * rootup(constantsq) + sumrounding * rootup(observedsq) + rootup(underflowsq)) *
                      allowanceroundup;
    bound.allowanceslope = rounding * rootup(slopesq) * allowanceroundup;
    bound.allowanceheight = rounding * rootup(heightsq) * allowanceroundup;

    const double all[] = {bound.rr,     bound.rm,     bound.rb,        bound.mm,
                          bound.mb,     bound.bb,     bound.rootrr,    bound.rootmm,
                          bound.rootbb, bound.allowance, bound.allowanceslope, bound.allowanceheight};
    bound.usable = true;
    for (const double value : all)
        bound.usable = bound.usable && std::isfinite(value);
    return bound;
}

rowbound boundrow(const ratebound& rate, float slope)
{
    const double m = slope;
    const double am = std::fabs(m);
    rowbound row;
    row.q0 = rate.rr + m * (m * rate.mm - 2.0 * rate.rm);
    row.q1 = 2.0 * (m * rate.mb - rate.rb);
    row.bb = rate.bb;
    row.root0 = rate.rootrr + am * rate.rootmm;
    row.rootbb = rate.rootbb;
    row.quadraticslack = rate.quadraticslack;
    row.allowance0 = rate.allowance + am * rate.allowanceslope;
    row.allowanceheight = rate.allowanceheight;
    return row;
}

double rowlowest(const rowbound& row, double lo, double hi)
{
    auto q = [&](double b) { return row.q0 + b * (row.q1 + b * row.bb); };
    if (!(row.bb > 0.0))
        return std::min(q(lo), q(hi));
    // Clearly beyond an end, the parabola is monotonic over the row; the
    // margin dwarfs the rounding of the vertex. Otherwise its minimum.
    const double vertex = -row.q1 / (2.0 * row.bb);
    const double margin = 0x1p-40 * (std::fabs(lo) + std::fabs(hi) + std::fabs(vertex));
    if (vertex < lo - margin)
        return q(lo);
    if (vertex > hi + margin)
        return q(hi);
    return row.q0 - row.q1 * row.q1 / (4.0 * row.bb);
}

bool rowcannotreach(const rowbound& row, double lowest, double lo, double hi, double threshold)
{
    constexpr double roundup = 1.0 + 0x1p-40;
    const double largest = std::max(std::fabs(lo), std::fabs(hi));
    const double scale = row.root0 + largest * row.rootbb;
    const double need = row.allowance0 + largest * row.allowanceheight + threshold;
    return lowest - row.quadraticslack * (scale * scale) >= need * need * roundup;
}

double reachthreshold(double limit, std::size_t samplecount)
{
    // The double sum of n squares is at least (1 - n·u) times the exact one,
    // and each float difference at least (1 - u) times the real difference.
    const double n = static_cast<double>(samplecount);
    const double shrink = (1.0 - n * doubleunit) * (1.0 - floatunit) * (1.0 - floatunit) * (1.0 - 0x1p-50);
    return std::sqrt(limit / shrink) * (1.0 + 0x1p-50);
}
