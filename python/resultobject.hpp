#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <tuple>
#include <vector>

#include "fitted.hpp"

// What curvoro.Result shows of a fit, and how it pickles.

using statetuple = std::tuple<float, float, float>;

motionstate tostate(const statetuple& state);

// A read-only float32 view of one of a result's arrays; `owner`, the
// Result, stays alive as long as the view.
pybind11::object view(const std::vector<float>& values, const pybind11::object& owner);

// A figure of the fit as a Python float (the float32 widened), None when
// the fit failed.
pybind11::object number(const fitted& fit, float value);

// curvoro.Result(slope=..., ...) with the result file's numbers, or the
// status of a failure.
std::string repr(const fitted& fit);

// A fit's state for pickle: text and Python floats (the float32 values
// widened, exactly, NaN signs kept), arrays as float32; and back.
pybind11::tuple picklestate(const fitted& fit);
fitted unpickle(const pybind11::tuple& state);
