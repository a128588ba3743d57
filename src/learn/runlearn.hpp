#pragma once

#include <cstdio>

#include "learn/learnoptions.hpp"

// One run of curvoro-learn: reads the list (standard input for "-") and
// its syllables' data, then learns, predicts or evaluates as the options
// say. The table goes to `table`; each warning (an empty label, a syllable
// left out and why) and each failure to `messages` as "curvoro-learn:
// ..." lines; with `progress`, a progress line goes there.
//
// Returns 0 when the table was written (syllables may have been left out:
// each is listed), 1 when the list, the targets or an output cannot be
// used. A table or file that cannot be written is said as "curvoro-learn:
// cannot write NAME: reason"; a closed pipe ends the process quietly (see
// command/checkedwrite.hpp). The predictions file is replaced as a whole.
int runlearn(const learnoptions& options, std::FILE* table, std::FILE* messages, std::FILE* progress);
