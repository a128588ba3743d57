/*
 * Presents a fit to Python: its arrays as views, its figures as floats or None, a text form, and a
 * tuple for pickle. picklestate and unpickle mirror each other field by field, so a change to one
 * needs the same change to the other and a new pickleversion, or stored tuples are misread. The
 * views share the fit's memory, while the pickled arrays are copies.
 */
#include "resultobject.hpp"

#include <pybind11/numpy.h>

#include "files/writeoutput.hpp"
#include "numpyinput.hpp"

namespace py = pybind11;

// The tuple's order is level, velocity, acceleration, as picklestate writes it.
motionstate tostate(const statetuple& state)
{
    return {std::get<0>(state), std::get<1>(state), std::get<2>(state)};
}

py::object view(const std::vector<float>& values, const py::object& owner)
{
    // With an owner as its base the array points at the vector's data instead of copying it. The
    // vector must therefore not be resized or reassigned while a view exists.
    py::array_t<float> array(static_cast<py::ssize_t>(values.size()), values.data(), owner);
    array.attr("setflags")(py::arg("write") = false);
    return array;
}

py::object number(const fitted& fit, float value)
{
    if (!fit.ok())
        return py::none();
    return py::float_(static_cast<double>(value));
}

std::string repr(const fitted& fit)
{
    std::string text = "curvoro.Result(";
    if (fit.ok()) {
        const fitsummary& f = fit.figures;
        text += "slope=" + resultnumber(f.best.slope) + ", height=" + resultnumber(f.best.height) +
                ", rate=" + resultnumber(f.best.rate) + ", rmse=" + resultnumber(f.rmse) +
                ", correlation=" + resultnumber(f.correlation) +
                ", samplecount=" + std::to_string(fit.times.size());
    } else {
        // Python's own repr quotes and escapes the status, so a quote or line break in it cannot
        // garble the text.
        text += "status=" + py::repr(py::str(statustext(fit))).cast<std::string>();
    }
    if (fit.chain) {
        text += ", chain='" + std::string(startname(fit.chain->kind)) + "'";
        if (fit.chain->reason != restartreason::none)
            text += ", restart='" + std::string(reasonname(fit.chain->reason)) + "'";
    }
    return text + ")";
}

namespace {

constexpr int pickleversion = 1;

std::vector<float> tovector(const py::handle& values)
{
    const floatarray array = floats(values, "a pickled array");
    return {array.data(), array.data() + array.size()};
}

} // namespace

py::tuple picklestate(const fitted& fit)
{
    const fitsummary& f = fit.figures;
    auto d = [](float value) { return static_cast<double>(value); };
    // Given no owner, array_t copies the vectors, so the tuple does not depend on the fit's
    // lifetime. The chain's enums go in as ints, so renumbering startkind or restartreason changes
    // what older pickles mean.
    return py::make_tuple(
        pickleversion, statustext(fit),
        py::make_tuple(d(f.best.slope), d(f.best.height), d(f.best.rate), d(f.finalstate.level),
                       d(f.finalstate.velocity), d(f.finalstate.acceleration), d(f.rmse), d(f.correlation)),
        py::array_t<float>(static_cast<py::ssize_t>(fit.times.size()), fit.times.data()),
        py::array_t<float>(static_cast<py::ssize_t>(fit.values.size()), fit.values.data()),
        py::array_t<float>(static_cast<py::ssize_t>(fit.curve.size()), fit.curve.data()),
        py::make_tuple(d(fit.start.level), d(fit.start.velocity), d(fit.start.acceleration)), fit.started,
        fit.chain ? py::object(py::make_tuple(static_cast<int>(fit.chain->kind),
                                              static_cast<int>(fit.chain->reason)))
                  : py::object(py::none()));
}

fitted unpickle(const py::tuple& state)
{
    // The size is tested first, so state[0] is read only from a tuple of nine.
    if (state.size() != 9 || state[0].cast<int>() != pickleversion)
        throw py::value_error("not a pickled curvoro.Result of this version");
    fitted fit;
    const std::string status = state[1].cast<std::string>();
    // Any other status comes back as refusal, which keeps only the text of the failure.
    if (status != "ok")
        fit.refusal = status;
    const auto f =
        state[2].cast<std::tuple<double, double, double, double, double, double, double, double>>();
    // Narrowing loses nothing for values from picklestate, as each was widened from a float: 0.1f
    // is stored as about 0.10000000149 and comes back as 0.1f.
    auto s = [](double value) { return static_cast<float>(value); };
    fit.figures.best = {s(std::get<0>(f)), s(std::get<1>(f)), s(std::get<2>(f))};
    fit.figures.finalstate = {s(std::get<3>(f)), s(std::get<4>(f)), s(std::get<5>(f))};
    fit.figures.rmse = s(std::get<6>(f));
    fit.figures.correlation = s(std::get<7>(f));
    fit.times = tovector(state[3]);
    fit.values = tovector(state[4]);
    fit.curve = tovector(state[5]);
    fit.start = tostate(state[6].cast<statetuple>());
    fit.started = state[7].cast<bool>();
    if (!state[8].is_none()) {
        const auto chain = state[8].cast<std::pair<int, int>>();
        fit.chain =
            startdecision{static_cast<startkind>(chain.first), static_cast<restartreason>(chain.second)};
    }
    return fit;
}
