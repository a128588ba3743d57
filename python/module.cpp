// curvoro._core: the fits of the core library for Python. The public
// functions, their defaults and their documentation are in curvoro/__init__.py;
// this file converts arrays, releases the GIL while fits run, and turns
// failures into exceptions with the program's messages.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "clocale.hpp"
#include "driver/fitcontour.hpp"
#include "fit/searchtarget.hpp"
#include "fitcontours.hpp"
#include "fitjoint.hpp"
#include "fitlist.hpp"
#include "fitted.hpp"
#include "inputs/readinputs.hpp"
#include "numpyinput.hpp"
#include "ranges/recommendedranges.hpp"
#include "resultcolumns.hpp"
#include "resultobject.hpp"
#include "text/categorylabel.hpp"
#include "text/tablereader.hpp"

namespace py = pybind11;

namespace {

// Builds the settings that one or more calls share. The values in braces follow the order of
// fitconfig's members, so a change to that struct must be matched here. The empty last braces
// leave the initial state at zero, as each fit sets its own.
fitsettings makesettings(std::pair<float, float> slope, std::pair<float, float> offset,
                         std::pair<float, float> rate, bool holdrate, std::optional<statetuple> start,
                         bool drop, const py::iterable& marks)
{
    fitsettings settings;
    settings.config = {slope.first, slope.second, offset.first,     offset.second,
                       rate.first,  rate.second,  holdrate ? 1 : 0, {}};
    if (start)
        settings.start = tostate(*start);
    settings.unvoiced.drop = drop;
    // Cleared first, so that the marks given replace whatever an unvoicedrule starts with.
    settings.unvoiced.nan = false;
    settings.unvoiced.marks.clear();
    for (const py::handle mark : marks) {
        // NaN equals nothing, itself included, so it is kept as a flag instead of a mark to
        // compare with: (0.0, nan) gives marks {0.0} and nan true. An item that does not convert
        // to float makes the cast throw.
        const float value = mark.cast<float>();
        if (std::isnan(value))
            settings.unvoiced.nan = true;
        else
            settings.unvoiced.marks.push_back(value);
    }
    return settings;
}

// Sets Python's error indicator, which error_already_set picks up when it is constructed. The GIL
// must be held.
[[noreturn]] void raise(PyObject* type, const std::string& message)
{
    PyErr_SetString(type, message.c_str());
    throw py::error_already_set();
}

// A failed fit as an exception: the program's message (as its table writes
// it) in a MemoryError for memory, a FileNotFoundError for a missing input
// file, a ValueError for every other input it refuses.
void raiseunlessok(const fitted& fit)
{
    if (fit.ok())
        return;
    const std::string message = statustext(fit);
    // A refusal leaves the status at none, so it passes both tests below and ends as a ValueError.
    if (fit.status == failure::outofmemory)
        raise(PyExc_MemoryError, message);
    if (fit.status == failure::configmissing || fit.status == failure::datamissing)
        raise(PyExc_FileNotFoundError, message);
    raise(PyExc_ValueError, message);
}

// The table in the file `path` by the one table reader, written again as
// tab-separated text (its header, then its rows, each as wide as the
// header) for pandas to type as the README's reader does. A file that
// cannot be opened or read raises the OSError of its errno, naming the
// file; a line too long or with more fields than the header a ValueError.
py::bytes tabletext(const std::string& path)
{
    // Closes the file on every way out of the function, the throws included.
    struct descriptor {
        int number;
        ~descriptor()
        {
            if (number >= 0)
                close(number);
        }
    } const file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    // Tested straight after open, because errno is read here and another call could change it.
    if (file.number < 0) {
        PyErr_SetFromErrnoWithFilename(PyExc_OSError, path.c_str());
        throw py::error_already_set();
    }
    linereader lines(file.number);
    tableread read;
    {
        // The GIL is released for the reading alone; the errors raised below need it back.
        const py::gil_scoped_release unlocked;
        read = readtable(lines, "the table");
    }
    if (!read.table) {
        // A read error is told apart from a malformed table first. Its number comes from the
        // reader and is put back into errno, which may have changed since, for instance while the
        // GIL was taken again.
        if (lines.error() != 0) {
            errno = lines.error();
            PyErr_SetFromErrnoWithFilename(PyExc_OSError, path.c_str());
            throw py::error_already_set();
        }
        raise(PyExc_ValueError, path + ": " + read.fault);
    }
    std::string text;
    // Joins the fields as they stand, without quoting: {"a", "b"} becomes a, a tab, b and a
    // newline.
    const auto line = [&text](const std::vector<std::string>& fields) {
        for (std::size_t i = 0; i < fields.size(); ++i)
            text.append(i > 0 ? "\t" : "").append(fields[i]);
        text += '\n';
    };
    // Without this test an empty header would still write a bare newline.
    if (!read.table->header.empty())
        line(read.table->header);
    for (const std::vector<std::string>& row : read.table->rows)
        line(row);
    return py::bytes(text);
}

// Fits one contour and raises if it failed, unlike the utterance and batch calls, which hand
// failures out as results.
fitted fitarrays(const py::handle& times, const py::handle& values, const fitsettings& settings)
{
    const floatarray t = floats(times, "times");
    const floatarray v = floats(values, "values");
    // The frames borrow the samples of t and v, so both arrays have to stay alive until the fit is
    // done.
    const framespan frames = framesof(t, v);
    fitted fit;
    {
        const py::gil_scoped_release unlocked;
        fit = fitframes(frames, settings);
    }
    // Called after the block has ended, since raising touches Python's error state and needs the
    // GIL.
    raiseunlessok(fit);
    return fit;
}

// Reads a run directory and fits it from the initial state in its own config, so no settings are
// taken. When reading fails the fit is skipped, and the reader's status is what gets raised.
fitted fitrun(const std::string& directory)
{
    fitted fit;
    {
        const py::gil_scoped_release unlocked;
        // Made before the inputs are read, so that their numbers are parsed with a decimal point.
        // Being the later of the two scopes it ends first, so the thread's locale is restored
        // before the GIL is taken again.
        const clocalescope clocale;
        runinputs inputs = readinputs(directory);
        fit.status = inputs.status;
        if (inputs.status == failure::none) {
            fit.start = inputs.config.initial;
            fit.started = true;
            contourfit result = fitcontour(inputs.config, inputs.data);
            fit.status = result.status;
            fit.figures = result.figures;
            fit.curve = std::move(result.curve);
            // Moved once the fit no longer needs them; the result then owns the samples.
            fit.times = std::move(inputs.data.times);
            fit.values = std::move(inputs.data.observed);
        }
    }
    raiseunlessok(fit);
    return fit;
}

// Resolves a Python index: with 5 items, -1 becomes 4, while -6 becomes -1 and is refused. The
// IndexError also ends a Python loop over Results, which defines no __iter__.
std::size_t itemindex(const fitlist& list, py::ssize_t index)
{
    const auto size = static_cast<py::ssize_t>(list.items.size());
    if (index < 0)
        index += size;
    if (index < 0 || index >= size)
        throw py::index_error("Results index out of range");
    return static_cast<std::size_t>(index);
}

std::shared_ptr<fitted> item(const sharedfits& list, py::ssize_t index)
{
    // The pointer aims at one element but shares ownership of the whole list. Holding a single
    // Result therefore keeps all the fits in memory, and `items` must not be resized once handed
    // out, or such pointers would dangle.
    return std::shared_ptr<fitted>(list, &list->items[itemindex(*list, index)]);
}

// Moves each fit into a Python object of its own, so these results, unlike those of `item`, share
// nothing with one another.
py::list aslist(std::vector<fitted>&& fits)
{
    py::list list(fits.size());
    for (std::size_t i = 0; i < fits.size(); ++i)
        list[i] = py::cast(std::move(fits[i]));
    return list;
}

// With `utterances` (None: every contour alone), contours chained as the
// utterances it bounds, with the gap limit `maxgap`.
sharedfits fitmanyframes(const framelist& list, const fitsettings& settings, int threads,
                         const py::object& utterances, std::optional<double> maxgap)
{
    // Checked before any work, because fitmany divides by the number of threads.
    if (threads < 1)
        throw py::value_error("threads must be at least 1");
    std::optional<utterancebounds> chained;
    // The bounds are read from a Python object, so they are made while the GIL is still held.
    if (!utterances.is_none())
        chained = utterancebounds{utterancesfrom(utterances, list.frames.size()), maxgap};
    auto many = std::make_shared<fitlist>();
    std::vector<fitted>& fits = many->items;
    bool complete = false;
    {
        const py::gil_scoped_release unlocked;
        // fitmany calls this on the calling thread, which takes the GIL just long enough to run
        // pending signal handlers. A nonzero answer means that a handler raised, as Ctrl-C does by
        // default, and its exception stays set.
        complete = fitmany(list.frames, settings, chained, threads, fits, [] {
            const py::gil_scoped_acquire locked;
            return PyErr_CheckSignals() != 0;
        });
    }
    // Passes on the exception the signal handler left set; the unfinished list is dropped.
    if (!complete)
        throw py::error_already_set();
    return many;
}

py::list fitutterancepairs(const py::iterable& syllables, const fitsettings& settings,
                           std::optional<double> maxgap)
{
    // Must outlive the fit below, which reads the frames through spans.
    const framelist list = framesfrompairs(syllables);
    std::vector<fitted> fits;
    {
        const py::gil_scoped_release unlocked;
        // fitutterance runs on this very thread and sets no locale itself, so the scope is held
        // here.
        const clocalescope clocale;
        fits = fitutterance(list.frames, settings, maxgap);
    }
    // Failed syllables stay in the list at their own places, with their status, instead of
    // raising.
    return aslist(std::move(fits));
}

// Takes the same route as fitutterancepairs, with the joint fit and its penalty in place of the
// chained one; here too a failed syllable is an item of the list.
py::list fitutterancejointpairs(const py::iterable& syllables, const fitsettings& settings,
                                std::optional<double> maxgap, double penalty)
{
    const framelist list = framesfrompairs(syllables);
    std::vector<fitted> fits;
    {
        const py::gil_scoped_release unlocked;
        const clocalescope clocale;
        fits = fitutterancejoint(list.frames, settings, maxgap, penalty);
    }
    return aslist(std::move(fits));
}

// The search alone on one contour, `repeats` times: seconds per search.
// For the benchmark that sets a call from Python against it.
double searchseconds(const py::handle& times, const py::handle& values, const fitsettings& settings,
                     int repeats)
{
    const floatarray t = floats(times, "times");
    const floatarray v = floats(values, "values");
    const framespan frames = framesof(t, v);
    // Copied as given: the rule for unvoiced frames is not applied here. The copy is made before
    // the clock starts and so does not count.
    contour data{{frames.times.begin(), frames.times.end()}, {frames.values.begin(), frames.values.end()}};
    fitconfig config = settings.config;
    // Without a start in the settings the contour must hold at least one sample, as its first
    // value is read.
    config.initial = settings.start.value_or(motionstate{data.observed.front(), 0.0f, 0.0f});
    const py::gil_scoped_release unlocked;
    const auto begin = std::chrono::steady_clock::now();
    float sink = 0.0f;
    // The errors are added up so that each search has a result that is used.
    for (int r = 0; r < repeats; ++r)
        sink += searchtarget(config, data).besterror;
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
    // Keeps the searches from being optimised away.
    if (std::isnan(sink) && repeats < 0)
        return 0.0;
    // The mean over the repeats, which must be at least 1: 3 seconds for 100 searches give 0.03.
    return spent.count() / repeats;
}

} // namespace

// Runs once when Python imports the module. The classes are registered before the functions that
// take or return them, so that the signatures pybind11 generates can show their Python names.
PYBIND11_MODULE(_core, m)
{
    m.doc() = "The fits of curvoro's core library; use the functions of the curvoro package.";
    m.attr("__version__") = CURVORO_VERSION;
    // The restart limit of every route that chains (corpus/restart.hpp).
    m.attr("default_max_gap") = defaultmaxgap;
    // Memory that runs out anywhere in a call is the program's message.
    py::register_exception_translator([](std::exception_ptr raised) {
        // pybind11 tries translators registered later first, so this one gets bad_alloc before the
        // built-in one, which would use the text of what(). Any other exception leaves the lambda
        // again and goes on to the next translator.
        try {
            if (raised)
                std::rethrow_exception(raised);
        } catch (const std::bad_alloc&) {
            PyErr_SetString(PyExc_MemoryError, "out of memory");
        }
    });

    // Python can build a Settings but not look into it, as no properties are bound. One object can
    // serve many calls, which take it by const reference.
    py::class_<fitsettings>(m, "Settings")
        .def(py::init(&makesettings), py::arg("slope"), py::arg("offset"), py::arg("rate"),
             py::arg("hold_rate"), py::arg("start"), py::arg("drop"), py::arg("unvoiced_values"));

    // The shared_ptr holder is what lets `item` return a pointer into a list; with the default
    // unique_ptr holder such a Result could not share ownership.
    py::class_<fitted, std::shared_ptr<fitted>>(
        m, "Result", "One fit: its target, final state, measures and curve, or why it failed.")
        .def_property_readonly("ok", &fitted::ok, "Whether the fit succeeded.")
        .def_property_readonly("status", &statustext,
                               "'ok', or why the fit failed: the program's message without 'ERROR: '.")
        .def_property_readonly(
            "slope", [](const fitted& f) { return number(f, f.figures.best.slope); },
            "The target's slope (value units per time unit); None when the fit failed.")
        .def_property_readonly(
            "height", [](const fitted& f) { return number(f, f.figures.best.height); },
            "The target line's value at the first sample time; None when the fit failed.")
        .def_property_readonly(
            "rate", [](const fitted& f) { return number(f, f.figures.best.rate); },
            "The rate of approach (per time unit); None when the fit failed.")
        .def_property_readonly(
            "level", [](const fitted& f) { return number(f, f.figures.finalstate.level); },
            "The fitted curve's last value; None when the fit failed.")
        .def_property_readonly(
            "velocity", [](const fitted& f) { return number(f, f.figures.finalstate.velocity); },
            "The fitted curve's final velocity; None when the fit failed.")
        .def_property_readonly(
            "acceleration", [](const fitted& f) { return number(f, f.figures.finalstate.acceleration); },
            "The fitted curve's final acceleration; None when the fit failed.")
        .def_property_readonly(
            "rmse", [](const fitted& f) { return number(f, f.figures.rmse); },
            "Root-mean-square error of the fit; None when the fit failed.")
        .def_property_readonly(
            "correlation", [](const fitted& f) { return number(f, f.figures.correlation); },
            "Absolute correlation of the observed values and the curve; None when the fit failed.")
        .def_property_readonly(
            "samplecount",
            [](const fitted& f) -> py::object {
                // A failed fit can still hold its times, so success is tested here, not whether
                // the vector is empty.
                if (!f.ok())
                    return py::none();
                return py::int_(f.times.size());
            },
            "The number of samples fitted; None when the fit failed.")
        .def_property_readonly(
            "times", [](const py::object& self) { return view(self.cast<const fitted&>().times, self); },
            "The sample times fitted (float32, read-only), the unvoiced frames dropped.")
        .def_property_readonly(
            "values", [](const py::object& self) { return view(self.cast<const fitted&>().values, self); },
            "The observed values fitted (float32, read-only), the unvoiced frames dropped.")
        .def_property_readonly(
            "curve",
            [](const py::object& self) -> py::object {
                // Takes the Python object and not just the fit, because the view is made with the
                // Result whose vector it shows.
                const fitted& f = self.cast<const fitted&>();
                if (!f.ok())
                    return py::none();
                return view(f.curve, self);
            },
            "The fitted curve at every sample time (float32, read-only); None when the fit failed.")
        .def_property_readonly(
            "start",
            [](const fitted& f) -> py::object {
                // Depends on `started` and not on ok(): a fit that failed after getting its start
                // still shows it, while a refused one gives None.
                if (!f.started)
                    return py::none();
                // Each float is widened to a double without rounding, so a level stored from 0.1
                // shows as 0.10000000149011612.
                return py::make_tuple(static_cast<double>(f.start.level),
                                      static_cast<double>(f.start.velocity),
                                      static_cast<double>(f.start.acceleration));
            },
            "The state (level, velocity, acceleration) the fit started from.")
        .def_property_readonly(
            "chain",
            [](const fitted& f) -> py::object {
                // Set for the syllables of chained calls, failed and refused ones included; a
                // contour fitted alone has none.
                if (!f.chain)
                    return py::none();
                return py::str(std::string(startname(f.chain->kind)));
            },
            "For a syllable of fit_utterance: 'own', 'carried' or 'restarted'; None otherwise.")
        .def_property_readonly(
            "restart",
            [](const fitted& f) -> py::object {
                // None means the fit was not chained; a chained syllable that did not restart
                // gives a string instead.
                if (!f.chain)
                    return py::none();
                return py::str(std::string(reasonname(f.chain->reason)));
            },
            "For a syllable of fit_utterance: why it restarted ('failed', 'nonfinite', 'backward', 'gap') "
            "or ''; None otherwise.")
        .def(
            "output_text",
            [](const fitted& f) {
                // outputtext needs a successful fit. A failed result from a list raises its own
                // message here, when its text is asked for.
                raiseunlessok(f);
                return outputtext(f);
            },
            "The text curvoro writes into the result file 'output' for this fit, byte for byte.")
        .def("__repr__", &repr)
        .def(py::pickle(&picklestate, &unpickle));

    // The list is held by shared_ptr, so that each Result taken from it can share ownership of the
    // vector.
    py::class_<fitlist, sharedfits>(m, "Results",
                                    "The results of fit_many, in input order: a sequence of Result. Each "
                                    "Result is made when it is asked for.")
        .def("__len__", [](const fitlist& list) { return list.items.size(); })
        .def("__getitem__", &item)
        .def("__getitem__",
             [](const sharedfits& list, const py::slice& slice) {
                 std::size_t start = 0;
                 std::size_t stop = 0;
                 std::size_t step = 0;
                 std::size_t length = 0;
                 // Clips the bounds to the list as Python does. A false return means that Python's
                 // error is already set, for instance by a step of 0.
                 if (!slice.compute(list->items.size(), &start, &stop, &step, &length))
                     throw py::error_already_set();
                 py::list taken(length);
                 // The sums are unsigned and wrap round, which makes negative steps work: for
                 // [::-1] on 5 items start is 4 and step is the largest size_t, so k = 1 gives 3.
                 // The slice is a plain list, but its items still share the vector.
                 for (std::size_t k = 0; k < length; ++k)
                     taken[k] = item(list, static_cast<py::ssize_t>(start + k * step));
                 return taken;
             })
        .def("__repr__",
             [](const fitlist& list) {
                 // Counts refused fits as failed as well, since ok() is false for both.
                 std::size_t failed = 0;
                 for (const fitted& fit : list.items)
                     failed += fit.ok() ? 0 : 1;
                 return "curvoro.Results(" + std::to_string(list.items.size()) + " fits, " +
                        std::to_string(failed) + " failed)";
             })
        .def(py::pickle(
            [](const fitlist& list) {
                // The state is one entry for each fit, in order and in the form a single Result
                // pickles to, so both classes share the same pair of functions.
                py::list states(list.items.size());
                for (std::size_t k = 0; k < list.items.size(); ++k)
                    states[k] = picklestate(list.items[k]);
                return states;
            },
            [](const py::list& states) {
                // Rebuilt in the same order. The restored list owns a new vector, so it shares no
                // fits with the one that was pickled.
                fitlist list;
                list.items.reserve(states.size());
                for (const py::handle state : states)
                    list.items.push_back(unpickle(py::reinterpret_borrow<py::tuple>(state)));
                return list;
            }));

    // No argument names are given for the functions from here on, so Python has to pass their
    // arguments by position, in the order of the C++ parameters.
    m.def("fit", &fitarrays);
    m.def("fit_run", &fitrun);
    m.def("fit_utterance", &fitutterancepairs);
    m.def("fit_utterance_joint", &fitutterancejointpairs);
    m.def("fit_many_pairs", [](const py::iterable& items, const fitsettings& settings, int threads,
                               const py::object& utterances, std::optional<double> maxgap) {
        // The temporary frame list lives until the whole return expression is done, and so
        // outlasts the fit that borrows from it.
        return fitmanyframes(framesfrompairs(items), settings, threads, utterances, maxgap);
    });
    // Differs from the pairs call just in how the frames are gathered; threads, chaining and
    // interruption work alike for both.
    m.def("fit_many_columns", [](const py::handle& times, const py::handle& values, const py::handle& offsets,
                                 const fitsettings& settings, int threads, const py::object& utterances,
                                 std::optional<double> maxgap) {
        return fitmanyframes(framesfromcolumns(times, values, offsets), settings, threads, utterances,
                             maxgap);
    });
    m.def("result_columns", &resultcolumns);
    m.def("table_text", &tabletext);
    m.def("category_label", [](const std::string& text) { return categorylabel(text); });
    m.def("search_seconds", &searchseconds);
    // In stored numbers as curvoro-ranges writes them: slopes and offsets
    // times the scale, in double, then as floats; rates as they are.
    m.def("recommended_ranges", [](const std::string& unit, double scale) -> py::object {
        // A unit without recommended ranges gives None, not an exception, so the caller has to
        // test for it.
        const std::optional<searchranges> r = recommendedranges(unit);
        if (!r)
            return py::none();
        // Rounds to float and widens again, so 0.1 comes back as 0.10000000149011612. Such a value
        // passes through the float pairs of Settings unchanged.
        auto stored = [](double value) { return static_cast<double>(static_cast<float>(value)); };
        // Slope, offset, rate and the held-rate flag stand in the order in which Settings takes
        // them.
        return py::make_tuple(py::make_tuple(stored(r->slopemin * scale), stored(r->slopemax * scale)),
                              py::make_tuple(stored(r->offsetmin * scale), stored(r->offsetmax * scale)),
                              py::make_tuple(stored(r->ratemin), stored(r->ratemax)), r->holdrate);
    });
}
