#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/motionstate.hpp"

// The corpus rules curvoro-learn shares with curvoro-batch, from the corpus
// layer: which list lines are one utterance, how a syllable starts after
// the one before it, and the carried state as text. learn/ reaches them
// through here, under the names it uses.

// Consecutive list lines with the same parent folder are one utterance.
bool oneutterance(const std::string& before, const std::string& next);

// The fields of a tab-separated list line.
std::vector<std::string> splitlistfields(std::string_view line);

// The names under which a list's columns after `dir` stand in a table of
// our own columns `own`: a clash gets the prefix list_.
std::vector<std::string> listcolumnnames(const std::vector<std::string>& header,
                                         const std::vector<std::string_view>& own);

// What a syllable leaves for the next one of its utterance.
struct predecessor {
    // It has no curve: left out, or without a target.
    bool failed = false;
    motionstate finalstate;
    float lasttime = 0.0f;
};

enum class startreason {
    // The first syllable of its utterance.
    own,
    // From the final state of the syllable before.
    carried,
    // Restarted: the syllable before has no curve, ended in a state that is
    // not finite, ended more than the gap limit before this one starts, or
    // ends after this one starts.
    failed,
    nonfinite,
    gap,
    backward,
};

// "own", "carried" or "restarted".
std::string_view startkindname(startreason reason);
// The reason of a restart ("failed", "nonfinite", "gap", "backward"); empty
// for own and carried.
std::string_view restartreasonname(startreason reason);

// How a syllable whose first sample time is `firsttime` starts after
// `before` (none for the first of its utterance). No gap limit without
// `maxgap`.
startreason startafter(const std::optional<predecessor>& before, float firsttime,
                       std::optional<double> maxgap);

// The state a carried start begins in: each value of `finalstate` as the
// result file writes it (six decimals) and read back as the config reader
// reads it.
motionstate carriedbytext(const motionstate& finalstate);

// The gap limit of a chained run, curvoro-batch's rule: `given` when
// --max-gap was given, otherwise the default of every route.
std::optional<double> listmaxgap(bool asked, std::optional<double> given);
