#pragma once

#include <optional>
#include <string>
#include <vector>

#include "learn/chainedfits.hpp"
#include "learn/corpus.hpp"
#include "learn/learntargets.hpp"

// One evaluation fold: the utterances held out, learnt from the others.
struct fold {
    std::string name;
    std::vector<std::size_t> heldout;
    std::vector<std::size_t> training;
};

// Utterance u (in list order, from 0) in fold u mod k.
std::vector<fold> numberedfolds(const corpus& data, int k);

// One fold per value of `column` (after categorylabel, in byte order): the
// utterances whose first line has that value. Empty with `error` set when
// the list has no such column.
std::vector<fold> columnfolds(const corpus& data, const std::string& column, std::string& error);

// The table of an evaluation: per fold and for all folds (scope fold or
// all), the fold, the held-out utterances, syllables and samples, the
// held-out RMSE (pooled over samples) and correlation (the mean over
// utterances of each utterance's correlation), the RMSE of the per-syllable
// chained fits of the same syllables, the in-sample RMSE of the learning,
// and the held-out syllables whose category had no target.
std::string evaluate(const corpus& data, const std::vector<fold>& folds, const std::vector<chainedfit>& fits,
                     const learnsettings& settings);
