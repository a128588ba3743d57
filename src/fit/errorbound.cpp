#include "fit/errorbound.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "numbers.hpp"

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
    : rate(static_cast<double>(rate_)), level(static_cast<double>(initial.level)),
      velocity(static_cast<double>(initial.velocity))
{
    // Products of two floats are exact in double.
    const double acceleration = static_cast<double>(initial.acceleration);
    const double ratelevel = rate * level;
    lineart = velocity + ratelevel;
    squaret = (0.5 * acceleration + rate * velocity) + 0.5 * (rate * ratelevel);
    ratemagnitude = std::fabs(rate);
    lineartmagnitude = std::fabs(velocity) + ratemagnitude * std::fabs(level);
    squaretmagnitude = 0.5 * std::fabs(acceleration) + ratemagnitude * std::fabs(velocity) +
                       1.5 * (ratemagnitude * ratemagnitude) * std::fabs(level);
}

namespace {

// Two samples at a time; the sums' order is ours to choose, since only
// their error bound counts, and it covers any order.
typedef double doubles2 __attribute__((vector_size(16)));
typedef float floats2 __attribute__((vector_size(8)));
typedef long long longs2 __attribute__((vector_size(16)));

doubles2 splat(double value)
{
    return doubles2{value, value};
}

doubles2 absolute(doubles2 values)
{
    return reinterpret_cast<doubles2>(reinterpret_cast<longs2>(values) & ~(longs2{} + (1LL << 63)));
}

double total(doubles2 values)
{
    return values[0] + values[1];
}

} // namespace

void ratesums::add(const float* elapsed, const float* observed, const double* decay, std::size_t count)
{
    doubles2 srr{}, srm{}, srb{}, smm{}, smb{}, sbb{};
    doubles2 sconstant{}, sslope{}, sheight{};
    const doubles2 one = splat(1.0), half = splat(0.5), threehalves = splat(1.5);
    const doubles2 vrate = splat(rate), vlevel = splat(level), vlineart = splat(lineart),
                   vsquaret = splat(squaret), alevel = splat(std::fabs(level)),
                   alineart = splat(lineartmagnitude), asquaret = splat(squaretmagnitude);

    // Lanes whose mask is clear add nothing.
    auto step = [&](doubles2 t, doubles2 o, doubles2 e, longs2 keep) {
        auto kept = [&](doubles2 value) { return keep != 0 ? value : doubles2{}; };
        const doubles2 ratet = vrate * t;
        // The real curve is m·gm + b·gb + g0; r is the observed value less g0.
        const doubles2 gb = one - e * ((one + ratet) + half * (ratet * ratet));
        const doubles2 gm = t - e * (t + ratet * t);
        const doubles2 g0 = e * ((vlevel + vlineart * t) + (vsquaret * t) * t);
        const doubles2 r = o - g0;
        srr += kept(r * r);
        srm += kept(r * gm);
        srb += kept(r * gb);
        smm += kept(gm * gm);
        smb += kept(gm * gb);
        sbb += kept(gb * gb);

        // The same terms with every sign made positive and the cancelling
        // parts of c3 kept apart: what each rounding can scale.
        const doubles2 at = absolute(t);
        const doubles2 art = absolute(ratet);
        const doubles2 constant = e * ((alevel + alineart * at) + (asquaret * at) * at);
        const doubles2 slope = at + e * (at + art * at);
        const doubles2 height = one + e * ((one + art) + threehalves * (art * art));
        sconstant += kept(constant * constant);
        sslope += kept(slope * slope);
        sheight += kept(height * height);
    };

    std::size_t i = 0;
    for (; i + 2 <= count; i += 2) {
        floats2 t, o;
        doubles2 e;
        std::memcpy(&t, elapsed + i, sizeof t);
        std::memcpy(&o, observed + i, sizeof o);
        std::memcpy(&e, decay + i, sizeof e);
        step(__builtin_convertvector(t, doubles2), __builtin_convertvector(o, doubles2), e, longs2{} - 1);
    }
    if (i < count) {
        doubles2 t{}, o{}, e{};
        longs2 keep{};
        for (std::size_t k = 0; i + k < count; ++k) {
            t[k] = static_cast<double>(elapsed[i + k]);
            o[k] = static_cast<double>(observed[i + k]);
            e[k] = decay[i + k];
            keep[k] = -1;
        }
        step(t, o, e, keep);
    }
    rr += total(srr);
    rm += total(srm);
    rb += total(srb);
    mm += total(smm);
    mb += total(smb);
    bb += total(sbb);
    constantsq += total(sconstant);
    slopesq += total(sslope);
    heightsq += total(sheight);
    for (std::size_t k = 0; k < count; ++k)
        largestdecay = std::max(largestdecay, decay[k]);
    samples += count;
}

samplescale scaleofsamples(const float* elapsed, const float* observed, std::size_t count)
{
    samplescale scale;
    for (std::size_t k = 0; k < count; ++k) {
        const double o = static_cast<double>(observed[k]);
        scale.observedsq += o * o;
        scale.largesttime = std::max(scale.largesttime, std::fabs(static_cast<double>(elapsed[k])));
    }
    return scale;
}

ratebound ratesums::finish(const samplescale& scale) const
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
    bound.inversebb = 1.0 / bb;
    // Each of the six sums carries at most (n + 1) roundings; evaluating q
    // from them adds a few more, and 2^-52 is twice the double unit.
    bound.quadraticslack = (static_cast<double>(samples) + 32.0) * 0x1p-52;

    // Products that fall below the normal range lose up to 2^-150 each
    // instead of a relative share, and later products can scale that loss:
    // at most 2^-145·(1 + |rate|)(1 + |t|)²(1 + e) + 2^-149 at each sample.
    const double spread = (1.0 + std::fabs(rate)) * ((1.0 + scale.largesttime) * (1.0 + scale.largesttime)) *
                          (1.0 + largestdecay);
    const double underflow =
        (0x1p-145 * spread + 0x1p-149) * std::sqrt(static_cast<double>(samples)) * sumroundup;

    const double rounding = curverounding + sumrounding;
    bound.allowance = (rounding * rootup(constantsq) + sumrounding * rootup(scale.observedsq) + underflow) *
                      allowanceroundup;
    bound.allowanceslope = rounding * rootup(slopesq) * allowanceroundup;
    bound.allowanceheight = rounding * rootup(heightsq) * allowanceroundup;

    const double all[] = {bound.rr,
                          bound.rm,
                          bound.rb,
                          bound.mm,
                          bound.mb,
                          bound.bb,
                          bound.rootrr,
                          bound.rootmm,
                          bound.rootbb,
                          bound.allowance,
                          bound.allowanceslope,
                          bound.allowanceheight};
    bound.usable = true;
    for (const double value : all)
        bound.usable = bound.usable && std::isfinite(value);
    return bound;
}

double reachthreshold(double limit, std::size_t samplecount)
{
    // The double sum of n squares is at least (1 - n·u) times the exact one,
    // and each float difference at least (1 - u) times the real difference.
    const double n = static_cast<double>(samplecount);
    const double shrink = (1.0 - n * doubleunit) * (1.0 - floatunit) * (1.0 - floatunit) * (1.0 - 0x1p-50);
    return std::sqrt(limit / shrink) * (1.0 + 0x1p-50);
}
