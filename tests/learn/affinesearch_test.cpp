// The search of the affine model on corpora made from planted targets
// without noise: the planted targets are its minimum, wherever it starts
// and whatever the values of the syllables reach.

#include "learn/affinesearch.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "learn/plantedcorpus.hpp"
#include "learn/plantedlearning.hpp"
#include "learn/predictcorpus.hpp"
#include "learn/searchbox.hpp"
#include "support/bits.hpp"
#include "support/scratchdir.hpp"

namespace {

// The planted targets by the corpus's categories.
std::vector<target> plantedof(const corpus& data, const plantedcorpus& planted)
{
    std::vector<target> out(data.categories.size());
    for (std::size_t c = 0; c < planted.labels.size(); ++c)
        out[static_cast<std::size_t>(findcategory(data, {planted.labels[c]}))] = planted.targets[c];
    return out;
}

std::vector<std::optional<target>> everywhere(const corpus& data, const target& start)
{
    return std::vector<std::optional<target>>(data.categories.size(), start);
}

void expectplanted(const std::vector<std::optional<target>>& found, const std::vector<target>& planted)
{
    ASSERT_EQ(found.size(), planted.size());
    for (std::size_t c = 0; c < planted.size(); ++c) {
        ASSERT_TRUE(found[c]);
        EXPECT_EQ(bits(found[c]->slope), bits(planted[c].slope)) << c << ": " << found[c]->slope;
        EXPECT_EQ(bits(found[c]->height), bits(planted[c].height)) << c << ": " << found[c]->height;
        EXPECT_EQ(bits(found[c]->rate), bits(planted[c].rate)) << c << ": " << found[c]->rate;
    }
}

// Tones whose target lines start above or below every value their
// syllables reach: a fall after a lower syllable, a rise after a higher one.
plantedshape unreached()
{
    plantedshape shape;
    shape.utterances = 60;
    shape.noise = 0.0;
    shape.opening = 175.0f;
    shape.targets = {{0, 230, 40}, {250, 110, 20}, {-300, 260, 20}, {0, 120, 35}};
    return shape;
}

TEST(AffineSearch, FindsTargetsItsSyllablesNeverReach)
{
    const scratchdir scratch;
    const plantedcorpus planted = makeplantedcorpus(scratch, 3, unreached());
    const corpus data = readplanted(planted, 2);
    const learnsettings settings = hzsettings(2);
    const std::vector<std::size_t> all = allutterances(data);
    affinesettings chosen;
    chosen.jobs = 2;
    const std::vector<std::optional<target>> found =
        affinetargets(data, all, everywhere(data, {0.0f, 180.0f, 30.0f}),
                      categoryboxes(data, all, settings.ranges), chosen);
    expectplanted(found, plantedof(data, planted));
}

TEST(AffineSearch, EightCategoriesInLongUtterances)
{
    const scratchdir scratch;
    plantedshape shape;
    shape.categories = 8;
    shape.utterances = 12;
    shape.fewestsyllables = 20;
    shape.mostsyllables = 50;
    shape.noise = 0.0;
    const plantedcorpus planted = makeplantedcorpus(scratch, 5, shape);
    const corpus data = readplanted(planted, 2);
    const std::vector<std::size_t> all = allutterances(data);
    affinesettings chosen;
    const std::vector<std::optional<target>> found =
        affinetargets(data, all, everywhere(data, {0.0f, 180.0f, 30.0f}),
                      categoryboxes(data, all, hzsettings(1).ranges), chosen);
    expectplanted(found, plantedof(data, planted));
}

// From targets a few steps off, the rates searched only around them.
TEST(AffineSearch, AStartNearTheAnswerNeedsNoCoarseRates)
{
    const scratchdir scratch;
    const plantedcorpus planted = makeplantedcorpus(scratch, 4, unreached());
    const corpus data = readplanted(planted, 2);
    const std::vector<std::size_t> all = allutterances(data);
    const std::vector<target> truth = plantedof(data, planted);
    std::vector<std::optional<target>> start;
    for (const target& goal : truth)
        start.push_back(target{goal.slope + 7.0f, goal.height - 2.0f, goal.rate + 3.0f});
    affinesettings chosen;
    chosen.coarse = false;
    expectplanted(affinetargets(data, all, start, categoryboxes(data, all, hzsettings(1).ranges), chosen),
                  truth);
}

// The same targets, bit for bit, for every number of threads, and from a
// list of utterances that repeats some (as a bootstrap draws them).
TEST(AffineSearch, TheSameTargetsForEveryNumberOfThreads)
{
    const scratchdir scratch;
    plantedshape shape;
    shape.utterances = 30;
    shape.noise = 3.0;
    const plantedcorpus planted = makeplantedcorpus(scratch, 8, shape);
    const corpus data = readplanted(planted, 2);
    std::vector<std::size_t> drawn;
    for (std::size_t u = 0; u < data.utterances.size(); ++u)
        drawn.push_back((u * 7) % data.utterances.size() / 2);
    const std::vector<searchbox> boxes = categoryboxes(data, drawn, hzsettings(1).ranges);
    affinesettings chosen;
    const std::vector<std::optional<target>> one =
        affinetargets(data, drawn, everywhere(data, {0.0f, 180.0f, 30.0f}), boxes, chosen);
    for (const int jobs : {2, 5}) {
        chosen.jobs = jobs;
        const std::vector<std::optional<target>> many =
            affinetargets(data, drawn, everywhere(data, {0.0f, 180.0f, 30.0f}), boxes, chosen);
        for (std::size_t c = 0; c < one.size(); ++c) {
            EXPECT_EQ(bits(many[c]->slope), bits(one[c]->slope));
            EXPECT_EQ(bits(many[c]->height), bits(one[c]->height));
            EXPECT_EQ(bits(many[c]->rate), bits(one[c]->rate));
        }
    }
}

// A slope range narrower than 40 holds every slope at 0, and a target
// stays in its box: a planted rate above the range ends on its top.
TEST(AffineSearch, HeldSlopesAndTheBoxesEdges)
{
    const scratchdir scratch;
    plantedshape shape = unreached();
    shape.targets = {{0, 230, 40}, {0, 110, 20}, {0, 180, 60}};
    const plantedcorpus planted = makeplantedcorpus(scratch, 6, shape);
    const corpus data = readplanted(planted, 2);
    const std::vector<std::size_t> all = allutterances(data);
    learnranges ranges = hzsettings(1).ranges;
    ranges.slopemin = -10.0f;
    ranges.slopemax = 10.0f;
    ranges.ratemax = 50.0f;
    affinesettings chosen;
    const std::vector<std::optional<target>> found = affinetargets(
        data, all, everywhere(data, {5.0f, 180.0f, 30.0f}), categoryboxes(data, all, ranges), chosen);
    const std::vector<target> truth = plantedof(data, planted);
    for (std::size_t c = 0; c < truth.size(); ++c) {
        EXPECT_EQ(bits(found[c]->slope), bits(0.0f)) << c;
        if (truth[c].rate > 50.0f) {
            EXPECT_EQ(bits(found[c]->rate), bits(50.0f)) << c;
        }
    }
}

} // namespace
