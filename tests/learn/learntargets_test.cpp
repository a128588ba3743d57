// The category learner on planted corpora: its end point is a minimum of
// the total error on every category's fine grid, and it gives the same
// bits for every number of threads.

#include "learn/learntargets.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "learn/chainedfits.hpp"
#include "learn/corpus.hpp"
#include "learn/plantedcorpus.hpp"
#include "learn/plantedlearning.hpp"
#include "learn/predictcorpus.hpp"
#include "learn/runlist.hpp"
#include "learn/units.hpp"
#include "support/scratchdir.hpp"

namespace {

TEST(LearnTargets, NoTargetOnTheFineGridAroundTheResultLowersTheTotal)
{
    const scratchdir scratch;
    plantedshape shape;
    shape.utterances = 12;
    shape.categories = 3;
    shape.noise = 4.0;
    const plantedcorpus planted = makeplantedcorpus(scratch, 7, shape);
    const corpus data = readplanted(planted, 2);
    const learnsettings settings = hzsettings(2);
    const learnoutcome learnt = learn(data, settings);
    ASSERT_TRUE(learnt.converged);
    const std::vector<std::size_t> all = allutterances(data);
    ASSERT_EQ(totalerror(data, all, learnt.targets, settings.maxgap), learnt.total);
    for (std::size_t c = 0; c < learnt.targets.size(); ++c) {
        ASSERT_TRUE(learnt.targets[c]);
        const categorygrid grid =
            finecategorygrid(settings.ranges, *learnt.targets[c], learnt.lowest[c], learnt.highest[c]);
        ASSERT_GT(grid.slopes.size() * grid.heights.size() * grid.rates.size(), 40u * 10u * 10u);
        std::vector<std::optional<target>> moved = learnt.targets;
        for (const float slope : grid.slopes)
            for (const float height : grid.heights)
                for (const float rate : grid.rates) {
                    moved[c] = target{slope, height, rate};
                    ASSERT_GE(totalerror(data, all, moved, settings.maxgap), learnt.total)
                        << "category " << c << " at " << slope << " " << height << " " << rate;
                }
    }
}

// Started from its own result, a learning moves no target: one pass, the
// same targets and total. A category the start leaves out starts from its
// chained fits.
TEST(LearnTargets, AStartGivenIsSearchedFrom)
{
    const scratchdir scratch;
    plantedshape shape;
    shape.utterances = 20;
    shape.noise = 2.0;
    const plantedcorpus planted = makeplantedcorpus(scratch, 13, shape);
    const corpus data = readplanted(planted, 2);
    learnsettings settings = hzsettings(2);
    const learnoutcome first = learn(data, settings);
    settings.start = first.targets;
    const learnoutcome again = learn(data, settings);
    EXPECT_EQ(again.passes, 1);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(again.total), std::bit_cast<std::uint64_t>(first.total));
    for (std::size_t c = 0; c < first.targets.size(); ++c) {
        EXPECT_EQ(again.targets[c]->slope, first.targets[c]->slope);
        EXPECT_EQ(again.targets[c]->height, first.targets[c]->height);
        EXPECT_EQ(again.targets[c]->rate, first.targets[c]->rate);
    }
    settings.start->back().reset();
    EXPECT_TRUE(learn(data, settings).converged);
}

TEST(LearnTargets, TheSameBitsForEveryNumberOfThreads)
{
    const scratchdir scratch;
    plantedshape shape;
    shape.utterances = 40;
    shape.noise = 3.0;
    const plantedcorpus planted = makeplantedcorpus(scratch, 11, shape);
    const corpus data = readplanted(planted, 1);
    const learnoutcome one = learn(data, hzsettings(1));
    for (const int jobs : {2, 3, 7}) {
        const learnoutcome many = learn(data, hzsettings(jobs));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(many.total), std::bit_cast<std::uint64_t>(one.total)) << jobs;
        EXPECT_EQ(many.passes, one.passes);
        ASSERT_EQ(many.targets.size(), one.targets.size());
        for (std::size_t c = 0; c < one.targets.size(); ++c) {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(many.targets[c]->slope),
                      std::bit_cast<std::uint32_t>(one.targets[c]->slope));
            EXPECT_EQ(std::bit_cast<std::uint32_t>(many.targets[c]->height),
                      std::bit_cast<std::uint32_t>(one.targets[c]->height));
            EXPECT_EQ(std::bit_cast<std::uint32_t>(many.targets[c]->rate),
                      std::bit_cast<std::uint32_t>(one.targets[c]->rate));
        }
    }
}

} // namespace
