// The joint fit of an utterance against the truth: on utterances made from
// planted targets its total never exceeds the chained fit's, no
// single-syllable move of a target's fine grid lowers it (tried one by
// one), the kernels agree bit for bit, and its grid is curvoro's.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "fit/fastscoregrid.hpp"
#include "fit/searchconstants.hpp"
#include "fit/searchgrid.hpp"
#include "joint/chainfirst.hpp"
#include "joint/jointsearch.hpp"
#include "joint/plantedutterances.hpp"
#include "joint/syllablegrid.hpp"

namespace {

// Totals are compared by their bits, so even a last-place difference or a zero of the other sign
// fails a test.
std::uint64_t bits(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

// One point is taken for each part, fitted or not, so index k in the result still means syllable k
// when it goes to scorejoint or scoremoves.
std::vector<gridpoint> pointsof(const jointoutcome& outcome)
{
    std::vector<gridpoint> points;
    for (const jointpart& part : outcome.parts)
        points.push_back(part.point);
    return points;
}

// What one planted run yields. The syllables are kept beside the outcome because the checks score
// them again with other targets.
struct fitted {
    std::vector<plantedsyllable> utterance;
    std::vector<jointsyllable> syllables;
    jointoutcome joint;
};

fitted fitplanted(std::uint64_t seed, const plantedshape& shape, const jointsettings& settings)
{
    fitted made;
    made.utterance = plantutterance(seed, shape);
    made.syllables = jointsyllables(made.utterance);
    // The chained fit comes before the joint one wherever these tests call fitjoint: it supplies
    // the targets and the total that the joint fit is measured against. Both get the same maxgap,
    // so that they split the utterance at the same pauses.
    fitchain(made.syllables, settings.maxgap);
    made.joint = fitjoint(made.syllables, settings);
    return made;
}

TEST(SyllableGrid, WholeNumberRangesGiveEveryWholeNumberCurvoroCanReturn)
{
    const fitconfig config{-100.0f, 100.0f, -10.0f, 10.0f, 0.0f, 100.0f, 0, {}};
    // A fine grid reaches one coarse step below its centre but one fine step less above it. The
    // coarse slope -80 reaches down to -100 and 80 only up to 99, so the upper end of each range
    // is missing.
    const syllablegrid grid = syllablegridof(config, false);
    // Coarse slopes -80..80: fine values from -100 to 99.
    ASSERT_EQ(grid.slopes.size(), 200u);
    EXPECT_EQ(grid.slopes.front(), -100.0f);
    EXPECT_EQ(grid.slopes.back(), 99.0f);
    // Coarse offsets -5, 0, 5: -10 to 9.
    ASSERT_EQ(grid.offsets.size(), 20u);
    EXPECT_EQ(grid.offsets.front(), -10.0f);
    EXPECT_EQ(grid.offsets.back(), 9.0f);
    // Coarse rates 10..90: 0 to 99.
    ASSERT_EQ(grid.rates.size(), 100u);
    EXPECT_EQ(grid.rates.front(), 0.0f);
    // A level slope leaves the single slope 0, whatever the slope range. A fixed rate leaves only
    // the lower end of the rate range, 30, and the upper end of 100 plays no part.
    const syllablegrid held = syllablegridof({-10.0f, 10.0f, -10.0f, 10.0f, 30.0f, 100.0f, 1, {}}, true);
    EXPECT_EQ(held.slopes, std::vector<float>{0.0f});
    EXPECT_EQ(held.rates, std::vector<float>{30.0f});
}

TEST(SyllableGrid, WindowIsTheFineGridAroundItClippedToTheGrid)
{
    const syllablegrid grid = syllablegridof({-100.0f, 100.0f, -10.0f, 10.0f, 0.0f, 100.0f, 0, {}}, false);
    const fitconfig config{-100.0f, 100.0f, -10.0f, 10.0f, 0.0f, 100.0f, 0, {}};
    // The centre lies far enough inside that nothing is clipped: slopes run from -17 to 22,
    // offsets from -3 to 6 and rates from 40 to 59. The window must then equal the fine grid value
    // for value.
    const gridpoint centre{3.0f, 2.0f, 50.0f};
    const searchgrid fine = finegrid(config, false, centre);
    EXPECT_EQ(windowof(grid.slopes, centre.slope, slopestep), fine.slopes);
    EXPECT_EQ(windowof(grid.offsets, centre.offset, heightstep), fine.offsets);
    EXPECT_EQ(windowof(grid.rates, centre.rate, ratestep), fine.rates);
    // At the lower end of the grid only the values above remain.
    const std::vector<float> low = windowof(grid.offsets, -10.0f, heightstep);
    // Unclipped, the window around -10 would run from -15 to -6. The grid starts at -10, so five
    // values are left.
    EXPECT_EQ(low.front(), -10.0f);
    EXPECT_EQ(low.back(), -6.0f);
}

TEST(JointFit, NeverAboveTheChainedTotalOnPlantedUtterances)
{
    plantedshape shape;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        // Lengths cycle through 4, 5, 6 and 3 syllables as the seed grows.
        shape.syllables = 3 + static_cast<int>(seed % 4);
        const fitted made = fitplanted(seed, shape, {0.03, 0.0});
        // Equality is allowed, as the chained targets may already be the best the search can find.
        EXPECT_LE(made.joint.total, made.joint.chainedtotal) << seed;
        EXPECT_GT(made.joint.total, 0.0) << seed;
        // The total is what walking its targets gives.
        const jointoutcome again = scorejoint(made.syllables, pointsof(made.joint), {0.03, 0.0});
        // Equal bits are required, not near values: a total kept during the search must not drift
        // from one summed afresh over the same targets.
        EXPECT_EQ(bits(again.total), bits(made.joint.total)) << seed;
    }
}

TEST(JointFit, AStartingPointOnTheChainedTargetsScoresTheChainedErrors)
{
    plantedshape shape;
    shape.syllables = 4;
    std::vector<plantedsyllable> utterance = plantutterance(7, shape);
    std::vector<jointsyllable> syllables = jointsyllables(utterance);
    const std::vector<chainedsyllable> chained = fitchain(syllables, 0.03);
    std::vector<gridpoint> points;
    double total = 0.0;
    for (const chainedsyllable& c : chained) {
        // Stops the test before the point of a failed fit could be scored.
        ASSERT_EQ(c.fit.status, failure::none);
        points.push_back(c.fit.point);
    }
    const jointoutcome scored = scorejoint(syllables, points, {0.03, 0.0});
    for (std::size_t i = 0; i < chained.size(); ++i) {
        // Heights are derived from offsets, and each final state can start the next syllable.
        // Equal bits in both show that the joint scoring follows the same chain as the chained
        // fit.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(scored.parts[i].goal.height),
                  std::bit_cast<std::uint32_t>(chained[i].fit.figures.best.height));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(scored.parts[i].finalstate.level),
                  std::bit_cast<std::uint32_t>(chained[i].fit.figures.finalstate.level));
        // Float errors are widened to double and added in syllable order. Rounding depends on the
        // order of addition, so the bit comparison below needs this one.
        total += static_cast<double>(scored.parts[i].error);
    }
    EXPECT_EQ(bits(scored.chainedtotal), bits(total));
}

// Every move of each syllable's fine grid around its joint target, within
// its grid, the others held: none lowers the total.
void expectnomovelowers(const fitted& made, const jointsettings& settings)
{
    const std::vector<gridpoint> points = pointsof(made.joint);
    for (std::size_t k = 0; k < points.size(); ++k) {
        const jointsyllable& s = made.syllables[k];
        const searchframe frame = makesearchframe(s.config, s.times, s.observed);
        const syllablegrid grid = syllablegridof(s.config, frame.levelslope);
        const searchgrid fine = finegrid(s.config, frame.levelslope, points[k]);
        // Drops fine values that the syllable's own grid lacks, such as offsets below -10 where
        // the grid starts at -10. The joint search could not have chosen them, so they must not
        // count against it.
        auto ongrid = [](const std::vector<float>& values, float v) {
            for (const float g : values)
                if (std::bit_cast<std::uint32_t>(g) == std::bit_cast<std::uint32_t>(v))
                    return true;
            return false;
        };
        std::vector<gridpoint> moves;
        for (const float slope : fine.slopes)
            for (const float offset : fine.offsets)
                for (const float rate : fine.rates)
                    if (ongrid(grid.slopes, slope) && ongrid(grid.offsets, offset) &&
                        ongrid(grid.rates, rate))
                        moves.push_back({slope, offset, rate});
        // Returns one total per move, in the order of the moves. Each is the total of the whole
        // utterance, since a move of syllable k also changes the state from which the next one may
        // start.
        const std::vector<double> totals = scoremoves(made.syllables, points, k, moves, settings);
        const std::size_t tried = moves.size();
        // The current target is itself among the moves and ties, so only a strictly lower total
        // fails. A total that is not a number compares false and passes.
        for (std::size_t m = 0; m < tried; ++m)
            ASSERT_FALSE(totals[m] < made.joint.total)
                << "syllable " << k << " slope " << moves[m].slope << " offset " << moves[m].offset
                << " rate " << moves[m].rate;
        // Guards against a check that passes because the filter left almost nothing. A window
        // clear of the grid's ends holds 40 x 10 x 20 = 8000 moves, and clipping reduces that.
        EXPECT_GT(tried, 1000u);
    }
}

TEST(JointFit, NoSingleMoveOfTheFineGridLowersTheTotal)
{
    plantedshape shape;
    shape.syllables = 5;
    for (const std::uint64_t seed : {3u, 4u, 8u}) {
        const fitted made = fitplanted(seed, shape, {0.03, 0.0});
        expectnomovelowers(made, {0.03, 0.0});
    }
}

TEST(JointFit, TryingEveryMoveFindsOneThatLowersTheChainedTotal)
{
    // What the test above tries would find a lower total where there is
    // one: from the chained targets there is.
    plantedshape shape;
    shape.syllables = 5;
    fitted made = fitplanted(3, shape, {0.03, 0.0});
    std::vector<gridpoint> chained;
    // Dereferenced without a test, so every syllable of this utterance must have a chained fit.
    for (const jointsyllable& s : made.syllables)
        chained.push_back(*s.chained);
    const jointoutcome start = scorejoint(made.syllables, chained, {0.03, 0.0});
    bool lower = false;
    for (std::size_t k = 0; k < chained.size() && !lower; ++k) {
        const jointsyllable& s = made.syllables[k];
        const searchgrid fine = finegrid(s.config, false, chained[k]);
        std::vector<gridpoint> moves;
        for (const float slope : fine.slopes)
            for (const float offset : fine.offsets)
                for (const float rate : fine.rates)
                    moves.push_back({slope, offset, rate});
        for (const double total : scoremoves(made.syllables, chained, k, moves, {0.03, 0.0}))
            lower = lower || total < start.total;
    }
    EXPECT_TRUE(lower);
    // Strictly lower here, where other tests allow a tie: the joint search must have made use of
    // the room for improvement.
    EXPECT_LT(made.joint.total, made.joint.chainedtotal);
}

TEST(JointFit, NoSingleMoveLowersTheTotalOfAnUtteranceWithAPause)
{
    plantedshape shape;
    shape.syllables = 5;
    fitted made;
    made.utterance = plantutterance(6, shape);
    // A pause of 0.3 s before the third syllable: two chains.
    for (std::size_t s = 2; s < made.utterance.size(); ++s)
        for (float& t : made.utterance[s].times)
            t = static_cast<float>(static_cast<double>(t) + 0.3);
    // Built after the times are shifted, so that the syllables carry the pause.
    made.syllables = jointsyllables(made.utterance);
    fitchain(made.syllables, 0.03);
    made.joint = fitjoint(made.syllables, {0.03, 0.0});
    // The added 0.3 s is ten times the largest gap of 0.03. All later syllables moved by the same
    // amount, so the gaps among them stay as planted.
    EXPECT_EQ(made.joint.parts[2].start.decision.reason, restartreason::gap);
    EXPECT_LE(made.joint.total, made.joint.chainedtotal);
    expectnomovelowers(made, {0.03, 0.0});
}

TEST(JointFit, NoSingleMoveLowersThePenalisedTotal)
{
    plantedshape shape;
    shape.syllables = 4;
    const fitted made = fitplanted(5, shape, {0.03, 0.05});
    EXPECT_LE(made.joint.total, made.joint.chainedtotal);
    // The moves are scored with the same penalty as the joint total; with another setting the two
    // would not be comparable.
    expectnomovelowers(made, {0.03, 0.05});
}

TEST(JointFit, EveryKernelGivesTheSameTargets)
{
    plantedshape shape;
    shape.syllables = 5;
    const std::vector<plantedsyllable> utterance = plantutterance(11, shape);
    std::vector<jointsyllable> syllables = jointsyllables(utterance);
    // Run once, before the loop, so every kernel starts from the same chained targets.
    fitchain(syllables, 0.03);
    std::vector<jointoutcome> outcomes;
    for (const namedkernel& kernel : runnablelanekernels())
        outcomes.push_back(fitjoint(syllables, {0.03, 0.0}, kernel.kernel));
    for (const jointoutcome& outcome : outcomes) {
        // The first kernel's outcome is the reference for all of them.
        EXPECT_EQ(bits(outcome.total), bits(outcomes.front().total));
        for (std::size_t i = 0; i < outcome.parts.size(); ++i) {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(outcome.parts[i].goal.slope),
                      std::bit_cast<std::uint32_t>(outcomes.front().parts[i].goal.slope));
            EXPECT_EQ(std::bit_cast<std::uint32_t>(outcome.parts[i].goal.height),
                      std::bit_cast<std::uint32_t>(outcomes.front().parts[i].goal.height));
            EXPECT_EQ(std::bit_cast<std::uint32_t>(outcome.parts[i].goal.rate),
                      std::bit_cast<std::uint32_t>(outcomes.front().parts[i].goal.rate));
        }
    }
}

TEST(JointFit, ASyllableWithoutAFitSplitsTheUtterance)
{
    plantedshape shape;
    shape.syllables = 5;
    const std::vector<plantedsyllable> utterance = plantutterance(13, shape);
    std::vector<jointsyllable> syllables = jointsyllables(utterance);
    // Too narrow an offset range: no coarse value, no chained fit.
    syllables[2].config.heightmin = -3.0f;
    syllables[2].config.heightmax = 3.0f;
    const std::vector<chainedsyllable> chained = fitchain(syllables, 0.03);
    EXPECT_EQ(chained[2].fit.status, failure::rangetoonarrow);
    const jointoutcome joint = fitjoint(syllables, {0.03, 0.0});
    // The syllable without a fit keeps its place among the parts, so later indices still match.
    // The one after it has no final state to continue from and restarts, with the failure as its
    // reason and not a gap.
    EXPECT_FALSE(joint.parts[2].fitted);
    EXPECT_EQ(joint.parts[3].start.decision.kind, startkind::restarted);
    EXPECT_EQ(joint.parts[3].start.decision.reason, restartreason::failed);
    EXPECT_LE(joint.total, joint.chainedtotal);
}

TEST(JointFit, APenaltyLevelsTheSlopes)
{
    plantedshape shape;
    shape.syllables = 5;
    double plain = 0.0;
    double penalised = 0.0;
    for (std::uint64_t seed = 20; seed < 24; ++seed) {
        // Both fits plant the same seed and shape, so they differ only in the penalty.
        const fitted free = fitplanted(seed, shape, {0.03, 0.0});
        const fitted held = fitplanted(seed, shape, {0.03, 1.0});
        EXPECT_LE(held.joint.total, held.joint.chainedtotal) << seed;
        for (std::size_t i = 0; i < free.joint.parts.size(); ++i) {
            plain += std::fabs(static_cast<double>(free.joint.parts[i].goal.slope));
            penalised += std::fabs(static_cast<double>(held.joint.parts[i].goal.slope));
        }
    }
    // Only the sum of absolute slopes over all four utterances must fall; a single syllable may
    // still get a steeper slope under the penalty.
    EXPECT_LT(penalised, plain);
}

} // namespace
