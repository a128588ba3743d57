// The figure of the category learner: on corpora made from planted
// targets, how often the learnt target lies within one fine step of the
// planted one. Labelled figure: it learns 40 corpora of 900 syllables.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "learn/chainedfits.hpp"
#include "learn/corpus.hpp"
#include "learn/evaluation.hpp"
#include "learn/learntargets.hpp"
#include "learn/plantedcorpus.hpp"
#include "learn/plantedlearning.hpp"
#include "learn/predictcorpus.hpp"
#include "learn/runlist.hpp"
#include "learn/units.hpp"
#include "support/scratchdir.hpp"

namespace {

bool withinonestep(const target& learnt, const target& planted)
{
    return std::fabs(learnt.slope - planted.slope) <= 1.0f &&
           std::fabs(learnt.height - planted.height) <= 1.0f && std::fabs(learnt.rate - planted.rate) <= 1.0f;
}

// The (seed, category) pairs whose learnt target lies within one fine step
// of the planted one, of 20 seeds of 4 categories, 200 utterances of 3 to 6
// syllables of 100 to 300 ms.
int foundpairs(double noise)
{
    int found = 0;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const scratchdir scratch;
        plantedshape shape;
        shape.noise = noise;
        const plantedcorpus planted = makeplantedcorpus(scratch, seed, shape);
        const corpus data = readplanted(planted, 4);
        const learnoutcome learnt = learn(data, hzsettings(4));
        EXPECT_TRUE(learnt.converged);
        for (std::size_t c = 0; c < planted.labels.size(); ++c) {
            const int category = findcategory(data, {planted.labels[c]});
            const std::optional<target>& goal = learnt.targets[static_cast<std::size_t>(category)];
            if (goal && withinonestep(*goal, planted.targets[c]))
                ++found;
        }
    }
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
