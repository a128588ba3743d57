#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "corpus/chainwalk.hpp"
#include "learn/runlist.hpp"
#include "records/contour.hpp"
#include "records/valueunit.hpp"

// One line of the list: its data, its utterance and its category.
struct syllable {
    std::size_t utterance = 0;
    // Index into corpus::categories; -1 when it has none (prediction of a
    // category without a target).
    int category = -1;
    // Why it is left out (its data cannot be read, or holds values that
    // are not finite); empty when its data was read.
    std::string leftout;
    contour data;
    // The unit its data file's header names (none named when it does not).
    valueunit unit;
};

// What the chain walk sees of a syllable before its step: its first sample
// time and value; none for one left out (its data was not read).
inline std::optional<syllableopening> openingof(const syllable& entry)
{
    if (!entry.leftout.empty())
        return std::nullopt;
    return syllableopening{entry.data.times.front(), entry.data.observed.front()};
}

// The lines of one utterance: syllables begin..end-1.
struct utterancespan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

struct corpus {
    runlist list;
    // One per list row, in list order.
    std::vector<syllable> syllables;
    std::vector<utterancespan> utterances;
    // The --by columns, and each category's labels in that order (after
    // categorylabel), sorted bytewise.
    std::vector<std::string> bycolumns;
    std::vector<std::vector<std::string>> categories;
};

struct corpusreading {
    std::string error;
    // Warnings for the user, each one line (an empty label, ...).
    std::vector<std::string> warnings;
    corpus data;
};

// Groups the list into utterances and its rows into categories by the
// `by` columns, and reads every row's data file, `jobs` at a time.
corpusreading readcorpus(runlist list, const std::vector<std::string>& by, int jobs);

// The category whose labels are `labels`, or -1.
int findcategory(const corpus& data, const std::vector<std::string>& labels);

// The total number of samples of syllables that were read.
std::size_t samplecount(const corpus& data);
