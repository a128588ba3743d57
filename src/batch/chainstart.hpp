#pragma once

#include <optional>
#include <string>

#include "batch/batchfailure.hpp"
#include "records/motionstate.hpp"

// What a syllable of an utterance leaves for the next one.
struct chainlink {
    // The syllable has no fit, for whatever reason.
    bool failed = false;
    motionstate finalstate;
    float lasttime = 0.0f;
};

enum class startkind {
    // The first syllable of its utterance: its config as it stands.
    own,
    // From the final state of the syllable before.
    carried,
    // From its own first observed value, at rest.
    restarted,
};

// The name of a start in the table's start column.
const char* startname(startkind kind);

// Why a syllable restarted.
enum class restartreason {
    none,
    // The syllable before has no fit.
    failed,
    // The syllable before ended in a state that is not finite.
    nonfinite,
    // It starts more than the gap limit after the syllable before ended.
    gap,
};

struct chainstart {
    startkind kind = startkind::own;
    restartreason reason = restartreason::none;
    // configunwritable when the config could not be rewritten.
    batchfailure status = batchfailure::none;
};

// Sets how `directory` starts, after `before` in its utterance (none for the
// first syllable): carried from the final state before it, or restarted
// when the syllable before failed, ended in a state that is not finite, or
// ended more than `maxgap` seconds before this one's first sample. The
// start is written into the directory's config (fields 8 to 10) as a whole
// new file; a config of fewer than ten fields, or data without a readable
// first record, is left as it is for the fit to refuse.
chainstart startsyllable(const std::string& directory, const std::optional<chainlink>& before,
                         std::optional<double> maxgap);

// The start a syllable would get without looking at its files: for a name
// that cannot be fitted at all.
startkind plannedstart(const std::optional<chainlink>& before);
