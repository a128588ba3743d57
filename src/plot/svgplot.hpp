#pragma once

#include <string>

#include "plot/figure.hpp"

// A figure as a self-contained SVG 1.1 document, 800 by 500 pixels: the
// observed samples as points, each fitted curve as a line with one vertex
// per sample, each target line dashed over its syllable's time span (a
// target beyond the vertical range clipped at the frame, with a marker
// giving its value there), labelled axes with round ticks, a legend and a
// caption: for one syllable its name and fit figures, for an utterance its
// folder, with a thin line and the syllable's name where each one starts.
// Values that are not finite are left out of the picture.
// The report page draws the same in src/report/page/figure.js: a change
// here is made there too.
std::string svgplot(const figure& shown);
