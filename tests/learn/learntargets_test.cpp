// The category learner on planted corpora: its end point is a minimum of
// the total error on every category's fine grid, no worse than the
// categorywise search's, and it gives the same bits for every number of
// threads.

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
#include "learn/searchbox.hpp"
#include "learn/units.hpp"
#include "support/casename.hpp"
#include "support/scratchdir.hpp"

namespace {

struct movecase {
    const char* name;
    plantedshape shape;
    unsigned seed;
};

plantedshape noisy(int utterances, int categories, double noise)
{
    plantedshape shape;
    shape.utterances = utterances;
    shape.categories = categories;
    shape.noise = noise;
    return shape;
}

// Tones whose target lines lie beyond the values their syllables reach.
plantedshape unreached()
{
    plantedshape shape = noisy(12, 3, 4.0);
    shape.targets = {{250, 110, 20}, {-300, 260, 20}, {0, 180, 35}};
    shape.opening = 175.0f;
    return shape;
}

class LearnTargetsMoves : public testing::TestWithParam<movecase> {};

// Every move of one category on the fine grid around the result, the
// others held, is tried: none lowers the total. And the result is no worse
// than that of the categorywise search.
TEST_P(LearnTargetsMoves, NoTargetOnTheFineGridAroundTheResultLowersTheTotal)
{
    const scratchdir scratch;
    const plantedcorpus planted = makeplantedcorpus(scratch, GetParam().seed, GetParam().shape);
    const corpus data = readplanted(planted, 2);
    learnsettings settings = hzsettings(2);
    const learnoutcome learnt = learn(data, settings);
    ASSERT_TRUE(learnt.converged);
    const std::vector<std::size_t> all = allutterances(data);
    ASSERT_EQ(totalerror(data, all, learnt.targets, settings.maxgap), learnt.total);
    for (std::size_t c = 0; c < learnt.targets.size(); ++c) {
        ASSERT_TRUE(learnt.targets[c]);
        const categorygrid grid = finecategorygrid(learnt.searched[c], *learnt.targets[c]);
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
    settings.search = learnsearch::categorywise;
    EXPECT_LE(learnt.total, learn(data, settings).total);
}

INSTANTIATE_TEST_SUITE_P(Corpora, LearnTargetsMoves,
                         testing::Values(movecase{"Noisy", noisy(12, 3, 4.0), 7},
                                         movecase{"Unreached", unreached(), 3}),
                         casename());

// The boxes the outcome names are the categories' boxes; a start given is
// moved into its box and searched from, and a category the start leaves
// out starts from its chained fits.
TEST(LearnTargets, AStartGivenAndTheBoxesSearched)
{
    const scratchdir scratch;
    plantedshape shape = unreached();
    shape.noise = 0.0;
    shape.utterances = 30;
    const plantedcorpus planted = makeplantedcorpus(scratch, 5, shape);
    const corpus data = readplanted(planted, 2);
    learnsettings settings = hzsettings(2);
    const std::vector<std::size_t> all = allutterances(data);
    const std::vector<searchbox> boxes = categoryboxes(data, all, settings.ranges);
    std::vector<target> truth(data.categories.size());
    for (std::size_t c = 0; c < planted.labels.size(); ++c)
        truth[static_cast<std::size_t>(findcategory(data, {planted.labels[c]}))] = planted.targets[c];
    std::vector<std::optional<target>> start;
    for (const target& goal : truth)
        start.push_back(target{goal.slope - 6.0f, goal.height + 3.0f, goal.rate - 2.0f});
    start.back().reset();
    settings.start = start;
    const learnoutcome learnt = learn(data, settings);
    ASSERT_EQ(learnt.searched.size(), boxes.size());
    for (std::size_t c = 0; c < truth.size(); ++c) {
        EXPECT_EQ(learnt.searched[c].heightlow, boxes[c].heightlow);
        EXPECT_EQ(learnt.searched[c].heighthigh, boxes[c].heighthigh);
        EXPECT_EQ(learnt.searched[c].slopelow, -400.0f);
        EXPECT_EQ(learnt.searched[c].ratehigh, 150.0f);
        EXPECT_EQ(learnt.targets[c]->slope, truth[c].slope) << c;
        EXPECT_EQ(learnt.targets[c]->height, truth[c].height) << c;
        EXPECT_EQ(learnt.targets[c]->rate, truth[c].rate) << c;
    }
    // A start far outside a box is moved into it.
    EXPECT_EQ(startwithin(boxes[0], {-5000.0f, 1e6f, 0.25f}).slope, -400.0f);
    EXPECT_EQ(startwithin(boxes[0], {-5000.0f, 1e6f, 0.25f}).height, boxes[0].heighthigh);
    EXPECT_EQ(startwithin(boxes[0], {-5000.0f, 1e6f, 0.25f}).rate, 1.0f);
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
    learnsettings categorywise = hzsettings(3);
    categorywise.search = learnsearch::categorywise;
    EXPECT_LE(one.total, learn(data, categorywise).total);
}

} // namespace
