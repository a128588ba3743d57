#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <vector>

#include "fitcontours.hpp"

// Arrays from Python as the fits borrow them.

using floatarray = pybind11::array_t<float, pybind11::array::c_style | pybind11::array::forcecast>;

// A one-dimensional float32 array of `what` (for the messages), converted
// as numpy converts (float64 rounds to nearest); TypeError or ValueError
// otherwise.
floatarray floats(const pybind11::handle& values, const char* what);

// The frames of one contour; ValueError when times and values differ in
// length.
framespan framesof(const floatarray& times, const floatarray& values);

// Contours' frames, with the converted arrays they borrow from.
struct framelist {
    std::vector<floatarray> arrays;
    std::vector<framespan> frames;
};

// From (times, values) pairs.
framelist framesfrompairs(const pybind11::iterable& items);

// From columns: every contour's frames one after another, contour i from
// offsets[i] up to offsets[i + 1].
framelist framesfromcolumns(const pybind11::handle& times, const pybind11::handle& values,
                            const pybind11::handle& offsets);

// fit_many's utterances: contours bounds[k] up to bounds[k + 1] are
// utterance k; the bounds rise from 0 to `contours`. ValueError otherwise.
std::vector<std::size_t> utterancesfrom(const pybind11::handle& bounds, std::size_t contours);
