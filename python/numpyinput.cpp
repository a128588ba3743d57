/*
 * Turns Python arguments into float32 and integer arrays and checks their shape, length and order
 * before their raw pointers are used. Each contour becomes a framespan that points into a
 * converted array and owns nothing, so a framelist carries those arrays along and must outlive the
 * use of its frames. Both ways of building one go through floats and framesof, while
 * utterancesfrom copies its bounds into a plain vector.
 */
#include "numpyinput.hpp"

#include <cstdint>
#include <string>

namespace py = pybind11;

namespace {

using offsetarray = py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>;

} // namespace

floatarray floats(const py::handle& values, const char* what)
{
    // ensure gives a null array when the conversion fails and clears the Python error, so the
    // TypeError below is the one the caller sees.
    floatarray array = floatarray::ensure(values);
    if (!array)
        throw py::type_error(std::string(what) + " must be an array of numbers");
    if (array.ndim() != 1)
        throw py::value_error(std::string(what) + " must be one-dimensional");
    return array;
}

framespan framesof(const floatarray& times, const floatarray& values)
{
    if (times.size() != values.size())
        throw py::value_error("times and values differ in length (" + std::to_string(times.size()) + " and " +
                              std::to_string(values.size()) + ")");
    return {{times.data(), static_cast<std::size_t>(times.size())},
            {values.data(), static_cast<std::size_t>(values.size())}};
}

framelist framesfrompairs(const py::iterable& items)
{
    framelist list;
    for (const py::handle item : items) {
        // The cast borrows the item without checking it; the isinstance test must come before
        // size(), which needs a real sequence.
        const py::sequence pair = py::reinterpret_borrow<py::sequence>(item);
        if (!py::isinstance<py::sequence>(item) || pair.size() != 2)
            throw py::type_error("each contour must be a pair (times, values)");
        list.arrays.push_back(floats(pair[0], "times"));
        list.arrays.push_back(floats(pair[1], "values"));
        // Growing arrays moves only the handles, not the numpy buffers, so spans taken for earlier
        // pairs stay valid.
        list.frames.push_back(framesof(list.arrays[list.arrays.size() - 2], list.arrays.back()));
    }
    return list;
}

framelist framesfromcolumns(const py::handle& times, const py::handle& values, const py::handle& offsets)
{
    framelist list;
    list.arrays.push_back(floats(times, "times"));
    list.arrays.push_back(floats(values, "values"));
    // Called only for its length check; the spans it returns are discarded.
    framesof(list.arrays[0], list.arrays[1]);
    const offsetarray bounds = offsetarray::ensure(offsets);
    if (!bounds || bounds.ndim() != 1 || bounds.size() < 1)
        throw py::value_error("offsets must be a one-dimensional array of at least one integer");
    const float* t = list.arrays[0].data();
    const float* v = list.arrays[1].data();
    const std::int64_t total = list.arrays[0].size();
    const std::int64_t* at = bounds.data();
    list.frames.reserve(static_cast<std::size_t>(bounds.size() - 1));
    // With 5 frames, offsets {0, 2, 5} give frames 0 to 1 and 2 to 4. Two equal offsets give an
    // empty contour, and a single offset gives no contour.
    for (py::ssize_t i = 0; i + 1 < bounds.size(); ++i) {
        if (at[i] < 0 || at[i] > at[i + 1] || at[i + 1] > total)
            throw py::value_error("offsets must rise from 0 to at most the number of frames; offsets[" +
                                  std::to_string(i) + "] and offsets[" + std::to_string(i + 1) + "] do not");
        const auto first = static_cast<std::size_t>(at[i]);
        const auto count = static_cast<std::size_t>(at[i + 1] - at[i]);
        list.frames.push_back({{t + first, count}, {v + first, count}});
    }
    return list;
}

std::vector<std::size_t> utterancesfrom(const py::handle& bounds, std::size_t contours)
{
    const offsetarray given = offsetarray::ensure(bounds);
    if (!given || given.ndim() != 1 || given.size() < 1)
        throw py::value_error("utterances must be a one-dimensional array of at least one integer");
    const std::int64_t* at = given.data();
    const auto last = static_cast<std::int64_t>(contours);
    // Together with the rise checked in the loop, these two ends keep the bounds within 0 to
    // contours, so the casts to size_t cannot wrap.
    if (at[0] != 0 || at[given.size() - 1] != last)
        throw py::value_error("utterances must run from 0 to the number of contours (" +
                              std::to_string(contours) + ")");
    std::vector<std::size_t> out;
    out.reserve(static_cast<std::size_t>(given.size()));
    for (py::ssize_t i = 0; i < given.size(); ++i) {
        if (i > 0 && at[i] < at[i - 1])
            throw py::value_error("utterances must rise; utterances[" + std::to_string(i - 1) +
                                  "] and utterances[" + std::to_string(i) + "] do not");
        out.push_back(static_cast<std::size_t>(at[i]));
    }
    return out;
}
