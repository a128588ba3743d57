#pragma once

#include <string>

#include "corpus/batchtablefile.hpp"

// The command that makes a table right again once another run has written
// its rows' files since (a stale row, rowfigure.hpp): fitting the table's
// list again as it was fitted, into the table itself, such as
//   curvoro-batch --chain --columns < LIST > fits.tsv
// with --chain or --joint as the table's columns say and --columns when it
// carries a list's; LIST stands for the list that wrote it. `tablepath` is
// the table as the user named it.
std::string refitcommand(const batchtablefile& table, const std::string& tablepath);
