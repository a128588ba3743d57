#pragma once

#include <cstdio>

#include "records/valueunit.hpp"

// The unit that a data stream's six free header lines name, read from the
// stream's start (the caller opens the data file for it alone). The line
// the extraction writes:
//   unit: st scale: 10 reference: 187.25 Hz floor: 93.6 Hz ceiling: 374.5 Hz
// (scale 1 and no reference for "unit: Hz"). Older extractions wrote
// "units: Hertz" or "units: semitones re 100 Hz", read as scale 1. Without
// such a line, or with a scale that is not a positive finite number or a
// reference, floor or ceiling that is not a finite number of 0 or more, the
// unit is unknown: no name, scale 1.
valueunit readdataunit(std::FILE* stream);
