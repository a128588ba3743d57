// The figures of the category learner on corpora made from planted targets
// (whole numbers, chained, with Gaussian noise): the learnt targets' total
// error is at most the planted targets' own, scored by the program's own
// prediction, and at most that of the categorywise search the learner had
// before; and how often the learnt target lies within one fine step of the
// planted one. Labelled figure: it learns some sixty corpora, each both ways.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "learn/chainedfits.hpp"
#include "learn/corpus.hpp"
#include "learn/evaluation.hpp"
#include "learn/learntargets.hpp"
#include "learn/plantedcorpus.hpp"
#include "learn/plantedlearning.hpp"
#include "learn/predictcorpus.hpp"
#include "learn/runlist.hpp"
#include "learn/units.hpp"
#include "support/casename.hpp"
#include "support/scratchdir.hpp"

namespace {

bool withinonestep(const target& learnt, const target& planted)
{
    return std::fabs(learnt.slope - planted.slope) <= 1.0f &&
           std::fabs(learnt.height - planted.height) <= 1.0f && std::fabs(learnt.rate - planted.rate) <= 1.0f;
}

// One kind of planted corpus of the figures.
struct plantedcase {
    const char* name;
    plantedshape shape;
    // Values in tenths of a semitone: the ranges of that unit.
    bool semitones = false;
    // At least one category's planted height lies beyond every value its
    // syllables reach (above the highest or below the lowest).
    bool unreached = false;
    // The first category has fewer than this share of the syllables.
    double rarest = 1.0;
};

plantedshape shaped(int categories, int utterances, int fewest, int most)
{
    plantedshape shape;
    shape.categories = categories;
    shape.utterances = utterances;
    shape.fewestsyllables = fewest;
    shape.mostsyllables = most;
    return shape;
}

// Tones whose target lines start above or below every value their
// syllables reach: each utterance opens at 175 Hz (17.5 st re 100 Hz in
// tenths), a fall starts above it, a rise below.
plantedshape unreached(std::vector<target> targets, int utterances, float opening)
{
    plantedshape shape = shaped(static_cast<int>(targets.size()), utterances, 3, 6);
    shape.targets = std::move(targets);
    shape.opening = opening;
    return shape;
}

plantedshape rare()
{
    plantedshape shape = shaped(4, 300, 3, 6);
    shape.weights = {0.08, 1.0, 1.0, 1.0};
    return shape;
}

plantedshape semitones()
{
    plantedshape shape =
        unreached({{0, 140, 40}, {300, 50, 20}, {-100, 60, 30}, {-450, 170, 20}}, 200, 100.0f);
    shape.unit = "st";
    shape.scale = 10.0;
    return shape;
}

const std::vector<plantedcase>& plantedcases()
{
    // Four categories of random targets, the first, are the corpora of the
    // twenty seeds below as well.
    static const std::vector<plantedcase> cases{
        {"four", shaped(4, 200, 3, 6)},
        {"eight", shaped(8, 250, 3, 6)},
        {"unreached", unreached({{0, 230, 40}, {250, 110, 20}, {-300, 260, 20}, {0, 120, 35}}, 200, 175.0f),
         false, true},
        {"unreachedeight",
         unreached({{0, 230, 40},
                    {250, 110, 20},
                    {-300, 260, 20},
                    {0, 120, 35},
                    {-250, 240, 45},
                    {150, 150, 15},
                    {-100, 180, 25},
                    {300, 130, 30}},
                   250, 175.0f),
         false, true},
        {"long", shaped(4, 30, 20, 50)},
        {"longeight", shaped(8, 40, 20, 50)},
        {"rare", rare(), false, false, 0.03},
        {"semitones", semitones(), true, true},
    };
    return cases;
}

learnsettings settingsfor(bool semitones, int jobs)
{
    learnsettings settings = hzsettings(jobs);
    if (semitones)
        settings.ranges = defaultranges(listunit{"st", 10.0, true});
    return settings;
}

// One corpus learnt both ways, against its planted targets.
struct learntcorpus {
    double planted = 0.0;
    double joint = 0.0;
    double categorywise = 0.0;
    int pairs = 0;
    int found = 0;
    int foundcategorywise = 0;
};

learntcorpus learnboth(const plantedcase& kind, unsigned seed, double noise)
{
    const scratchdir scratch;
    plantedshape shape = kind.shape;
    shape.noise = noise;
    const plantedcorpus planted = makeplantedcorpus(scratch, seed, shape);
    const corpus data = readplanted(planted, 4);
    learnsettings settings = settingsfor(kind.semitones, 4);
    const std::vector<std::size_t> all = allutterances(data);
    const std::vector<chainedfit> fits = chainedfits(data, settings.ranges, settings.maxgap, settings.jobs);
    const learnoutcome joint = learntargets(data, all, fits, settings);
    settings.search = learnsearch::categorywise;
    const learnoutcome categorywise = learntargets(data, all, fits, settings);
    EXPECT_TRUE(joint.converged) << kind.name << " " << seed;

    std::vector<std::optional<target>> truth(data.categories.size());
    learntcorpus out;
    bool beyond = false;
    for (std::size_t c = 0; c < planted.labels.size(); ++c) {
        const auto category = static_cast<std::size_t>(findcategory(data, {planted.labels[c]}));
        const target& goal = planted.targets[c];
        truth[category] = goal;
        ++out.pairs;
        if (withinonestep(*joint.targets[category], goal))
            ++out.found;
        if (withinonestep(*categorywise.targets[category], goal))
            ++out.foundcategorywise;
        float lowest = std::numeric_limits<float>::infinity();
        float highest = -lowest;
        std::size_t syllables = 0;
        for (const syllable& entry : data.syllables)
            if (entry.category == static_cast<int>(category)) {
                ++syllables;
                for (const float value : entry.data.observed) {
                    lowest = std::min(lowest, value);
                    highest = std::max(highest, value);
                }
            }
        beyond = beyond || goal.height > highest || goal.height < lowest;
        if (c == 0) {
            EXPECT_LT(static_cast<double>(syllables),
                      kind.rarest * static_cast<double>(data.syllables.size()))
                << kind.name << " " << seed;
        }
    }
    if (kind.unreached) {
        EXPECT_TRUE(beyond) << kind.name << " " << seed;
    }
    out.planted = totalerror(data, all, truth, settings.maxgap);
    out.joint = joint.total;
    out.categorywise = categorywise.total;
    EXPECT_LE(out.joint, out.planted) << kind.name << " " << seed;
    EXPECT_LE(out.joint, out.categorywise) << kind.name << " " << seed;
    std::printf("%-15s seed %u: total %.2f of the planted %.2f (%.4f), categorywise %.4f; within one step %d "
                "of %d, categorywise %d\n",
                kind.name, seed, out.joint, out.planted, out.joint / out.planted,
                out.categorywise / out.planted, out.found, out.pairs, out.foundcategorywise);
    return out;
}

class PlantedCorpora : public testing::TestWithParam<plantedcase> {};

// Each kind of corpus on two seeds at 1 Hz of noise (a tenth of a
// semitone): never above the planted targets' total nor the categorywise
// search's, and 95 % of the (corpus, category) pairs within one fine step.
TEST_P(PlantedCorpora, AtMostThePlantedTotalAndFoundWithinOneStep)
{
    const plantedcase& kind = GetParam();
    int pairs = 0;
    int found = 0;
    int foundcategorywise = 0;
    for (unsigned seed = 1; seed <= 2; ++seed) {
        const learntcorpus learnt = learnboth(kind, seed, 1.0);
        pairs += learnt.pairs;
        found += learnt.found;
        foundcategorywise += learnt.foundcategorywise;
    }
    RecordProperty("found", found);
    RecordProperty("pairs", pairs);
    std::printf("%s: within one fine step at 1 Hz of noise: %d of %d pairs (the categorywise search: %d)\n",
                kind.name, found, pairs, foundcategorywise);
    EXPECT_GE(100 * found, 95 * pairs);
}

// The first kind is the twenty seeds' below.
INSTANTIATE_TEST_SUITE_P(Kinds, PlantedCorpora,
                         testing::ValuesIn(plantedcases().begin() + 1, plantedcases().end()), casename());

// The (seed, category) pairs whose learnt target lies within one fine step
// of the planted one, of 20 seeds of 4 categories, 200 utterances of 3 to 6
// syllables of 100 to 300 ms.
int foundpairs(double noise)
{
    int found = 0;
    for (unsigned seed = 1; seed <= 20; ++seed)
        found += learnboth(plantedcases().front(), seed, noise).found;
    return found;
}

TEST(LearnFigures, PlantedTargetsAreFoundAtOneHertzOfNoise)
{
    const int found = foundpairs(1.0);
    RecordProperty("found_of_80_at_1hz", found);
    std::printf("planted targets found within one fine step at 1 Hz noise: %d of 80\n", found);
    // At least 95 % of the 80 pairs.
    EXPECT_GE(found, 76);
}

TEST(LearnFigures, PlantedTargetsAtThreeHertzOfNoise)
{
    const int found = foundpairs(3.0);
    RecordProperty("found_of_80_at_3hz", found);
    std::printf("planted targets found within one fine step at 3 Hz noise: %d of 80\n", found);
    EXPECT_GE(found, 60);
}

// Held out in five folds, the planted targets' corpora predict as well as
// in sample: the pooled held-out RMSE within 1.1 times the in-sample one.
TEST(LearnFigures, HeldOutRmseNearTheInSampleOne)
{
    for (unsigned seed = 1; seed <= 3; ++seed) {
        const scratchdir scratch;
        const plantedcorpus planted = makeplantedcorpus(scratch, seed, plantedshape{});
        const corpus data = readplanted(planted, 4);
        const learnsettings settings = hzsettings(4);
        const std::vector<chainedfit> fits =
            chainedfits(data, settings.ranges, settings.maxgap, settings.jobs);
        const std::string table = evaluate(data, numberedfolds(data, 5), fits, settings);
        const std::size_t all = table.find("\nall\t");
        ASSERT_NE(all, std::string::npos) << table;
        std::vector<std::string> fields;
        std::string field;
        for (std::size_t i = all + 1; i < table.size() && table[i] != '\n'; ++i) {
            if (table[i] == '\t') {
                fields.push_back(field);
                field.clear();
            } else {
                field += table[i];
            }
        }
        fields.push_back(field);
        ASSERT_EQ(fields.size(), 10u) << table;
        const double heldout = std::stod(fields[5]);
        const double insample = std::stod(fields[8]);
        std::printf("seed %u: held-out rmse %.4f, in-sample %.4f, chained per-syllable %s\n", seed, heldout,
                    insample, fields[7].c_str());
        EXPECT_LE(heldout, 1.1 * insample) << table;
    }
}

} // namespace
