#pragma once

#include <string>

#include "files/contour.hpp"
#include "files/readoutput.hpp"

// A picture of one fit as a self-contained SVG 1.1 document, 800 by 500
// pixels: the observed samples as points, the fitted curve as a line with
// one vertex per sample, the target line slope·(t - t0) + height dashed over
// the contour's time span, labelled axes with round ticks, and a caption
// with slope, height, rate, RMSE and correlation. Values that are not
// finite are left out of the picture.
std::string svgplot(const contour& data, const savedresult& result);
