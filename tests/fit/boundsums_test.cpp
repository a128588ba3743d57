// The bound-sums kernels add the same terms, each in its own order: every
// pair of kernels this processor runs agrees to within the roundings of n
// additions, the bound's slack covers any order, and lanes past the end of
// a run add nothing.

#include "fit/boundsums.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "model/transient.hpp"
#include "support/randomsearch.hpp"

namespace {

using namespace randomsearch;

struct namedsums {
    const char* name;
    boundsumskernel kernel;
};

std::vector<namedsums> runnablesums()
{
    std::vector<namedsums> kernels{{"baseline", boundsumsbaseline}};
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2"))
        kernels.push_back({"avx2", boundsumsavx2});
#endif
    return kernels;
}

// Whether two sums of n terms agree to within the roundings of either
// order, for terms whose magnitudes add up to at most `magnitude`.
bool closesums(double a, double b, std::size_t n, double magnitude)
{
    const double slack = (static_cast<double>(n) + 8.0) * 0x1p-52 * magnitude * (1.0 + 0x1p-20);
    return std::fabs(a - b) <= slack;
}

TEST(BoundSums, EveryKernelAddsTheSameTerms)
{
    randominput random(2201);
    const std::vector<namedsums> kernels = runnablesums();
    for (int c = 0; c < 400; ++c) {
        const std::size_t n = static_cast<std::size_t>(random.uniform(0, 70));
        std::vector<float> elapsed(n), observed(n);
        std::vector<double> decay(n);
        const float rate = random.real(0.0f, 80.0f);
        for (std::size_t i = 0; i < n; ++i) {
            elapsed[i] = 0.01f * static_cast<float>(i) + random.real(0.0f, 0.004f);
            observed[i] = random.real(-300.0f, 300.0f);
            decay[i] = decayfactor(rate, elapsed[i]);
        }
        boundsamples in;
        in.elapsed = elapsed.data();
        in.observed = observed.data();
        in.decay = decay.data();
        in.count = n;
        in.rate = static_cast<double>(rate);
        in.level = static_cast<double>(random.real(-200.0f, 200.0f));
        in.lineart = static_cast<double>(random.real(-2000.0f, 2000.0f));
        in.squaret = static_cast<double>(random.real(-9000.0f, 9000.0f));
        in.levelmagnitude = std::fabs(in.level);
        in.lineartmagnitude = std::fabs(in.lineart) * 1.5;
        in.squaretmagnitude = std::fabs(in.squaret) * 1.5;

        const boundtotals first = kernels.front().kernel(in);
        for (const namedsums& kernel : kernels) {
            const boundtotals got = kernel.kernel(in);
            const std::string where = std::string(kernel.name) + ", case " + std::to_string(c);
            // Squares are never negative; a product's magnitudes add up to
            // at most the root of the two squares' sums (Cauchy-Schwarz).
            for (const auto& [a, b, magnitude] :
                 {std::tuple{got.rr, first.rr, first.rr}, std::tuple{got.mm, first.mm, first.mm},
                  std::tuple{got.bb, first.bb, first.bb},
                  std::tuple{got.rm, first.rm, std::sqrt(first.rr * first.mm)},
                  std::tuple{got.rb, first.rb, std::sqrt(first.rr * first.bb)},
                  std::tuple{got.mb, first.mb, std::sqrt(first.mm * first.bb)},
                  std::tuple{got.constantsq, first.constantsq, first.constantsq},
                  std::tuple{got.slopesq, first.slopesq, first.slopesq},
                  std::tuple{got.heightsq, first.heightsq, first.heightsq}})
                EXPECT_TRUE(closesums(a, b, n, magnitude)) << where << ": " << a << " against " << b;
            EXPECT_EQ(got.largestdecay, first.largestdecay) << where;
        }
    }
}

TEST(BoundSums, NothingPastTheEndIsRead)
{
    // Samples after the run are NaN: a kernel that read them into a kept
    // lane, or added a masked lane, would make its sums NaN.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> elapsed{0.0f, 0.01f, 0.02f, nan, nan, nan, nan, nan};
    std::vector<float> observed{150.0f, 151.0f, 153.0f, nan, nan, nan, nan, nan};
    std::vector<double> decay;
    for (const float t : elapsed)
        decay.push_back(decayfactor(20.0f, t));
    for (const namedsums& kernel : runnablesums()) {
        for (std::size_t n = 0; n <= 3; ++n) {
            boundsamples in;
            in.elapsed = elapsed.data();
            in.observed = observed.data();
            in.decay = decay.data();
            in.count = n;
            in.rate = 20.0;
            in.level = 100.0;
            in.levelmagnitude = 100.0;
            const boundtotals got = kernel.kernel(in);
            for (const double sum : {got.rr, got.rm, got.rb, got.mm, got.mb, got.bb, got.constantsq,
                                     got.slopesq, got.heightsq, got.largestdecay})
                EXPECT_TRUE(std::isfinite(sum)) << kernel.name << ", " << n << " samples";
            EXPECT_EQ(got.rr == 0.0, n == 0) << kernel.name << ", " << n << " samples";
        }
    }
}

} // namespace
