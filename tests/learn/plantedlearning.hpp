#pragma once

// What the learner's tests on planted corpora share: the corpus read as
// curvoro-learn reads it, the Hz settings the figures were measured with,
// and one learning from per-syllable chained fits.

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "learn/chainedfits.hpp"
#include "learn/corpus.hpp"
#include "learn/learntargets.hpp"
#include "learn/plantedcorpus.hpp"
#include "learn/predictcorpus.hpp"
#include "learn/runlist.hpp"
#include "learn/units.hpp"

inline corpus readplanted(const plantedcorpus& planted, int jobs)
{
    std::FILE* stream = std::fopen(planted.list.c_str(), "r");
    listreading list = readrunlist(stream);
    std::fclose(stream);
    corpusreading reading = readcorpus(std::move(list.list), {"tone"}, jobs);
    EXPECT_EQ(reading.error, "");
    return std::move(reading.data);
}

inline learnsettings hzsettings(int jobs)
{
    learnsettings settings;
    settings.ranges = defaultranges(listunit{});
    // The slopes the figures were measured with.
    settings.ranges.slopemin = -400.0f;
    settings.ranges.slopemax = 400.0f;
    settings.jobs = jobs;
    return settings;
}

inline learnoutcome learn(const corpus& data, const learnsettings& settings)
{
    const std::vector<chainedfit> fits = chainedfits(data, settings.ranges, settings.maxgap, settings.jobs);
    return learntargets(data, allutterances(data), fits, settings);
}
