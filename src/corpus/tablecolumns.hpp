#pragma once

#include <string_view>
#include <vector>

// The names of a fits table's columns, fixed once for every mode, so that a
// script reading a table never depends on the options that wrote it:
//
//   dir status slope height rate level velocity acceleration rmse
//   correlation samplecount
//   with --chain: chain restart startlevel startvelocity startacceleration
//   jump
//   with --joint: those of --chain, then chainrmse
//   unit scale reference
//   then a list's own columns (--columns), under their own names; one named
//   as any column above (in any mode) gets the prefix "list_".

// "dir" to "samplecount".
const std::vector<std::string_view>& tablecolumns();
// With --chain: chain (own, carried or restarted), restart (failed,
// nonfinite, backward, gap, or empty), the start state the fit began from
// and jump, the start level minus the first observed value.
const std::vector<std::string_view>& chaincolumns();
// With --joint, after the chain's: chainrmse, the rmse of the directory's
// chained fit (as --chain fits it), beside the joint fit's own. A table
// says it holds joint fits (DIR/joint-*) by this column.
const std::vector<std::string_view>& jointcolumns();
// In every mode, after those of the mode and before a list's: the unit the
// row's numbers are stored in, its scale and its reference
// (corpus/tableunit.hpp). Tables written before these columns were added
// have none; the other columns stand where they stood.
const std::vector<std::string_view>& unitcolumns();
// All: the names a list column may not take as they are.
const std::vector<std::string_view>& reservedcolumns();
