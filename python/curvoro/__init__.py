"""curvoro: qTA pitch targets fitted to numpy arrays, with the program's exact numbers.

Each fit is the one `curvoro DIR/` computes for a run directory holding the
same samples and ranges, bit for bit: the target (slope, height, rate), the
final state, the RMSE and correlation, and the fitted curve.

    import numpy as np
    import curvoro

    result = curvoro.fit(times, f0)          # seconds and Hz, 0 or NaN unvoiced
    result.slope, result.height, result.rate
    result.output_text()                     # the bytes of curvoro's result file

Inputs are used as float32: float64 values are rounded to the nearest
float32 (as numpy's astype does), and the same float32 values give the
program's result. Ranges are (min, max) pairs in the data's units:
slope per second, offset from the last observed value, rate per second.

fit() and fit_run() raise on a failure, with the program's message: a
ValueError for input it refuses, FileNotFoundError for a missing input file,
MemoryError when memory runs out. fit_utterance() and fit_many() return the
failures as results whose status says why, as curvoro-batch's table does.
"""

import collections.abc
import functools
import math
import numbers
import os

from . import _core
from ._core import Result, Results, __version__

collections.abc.Sequence.register(Results)

__all__ = [
    "DEFAULT_OFFSET",
    "DEFAULT_RATE",
    "DEFAULT_SLOPE",
    "Result",
    "Results",
    "__version__",
    "category_label",
    "fit",
    "fit_many",
    "fit_run",
    "fit_utterance",
    "fits_frame",
    "read_table",
    "recommended_ranges",
]



def recommended_ranges(unit="Hz", scale=1):
    """The search ranges recommended for speech in `unit`, 'Hz' or 'st'
    (semitones), as curvoro-ranges and the extraction set them: a dict of
    slope (unit/s), offset (unit) and rate (1/s) pairs and hold_rate, to
    pass on as fit(times, values, **curvoro.recommended_ranges("Hz")).

    The search's fine step is 1 in the values' own numbers, so semitones
    are fitted as tenths, as the extraction stores them: values times 10,
    and recommended_ranges("st", scale=10), whose slopes and offsets are
    then times 10 too (rates are not). ValueError for any other unit."""
    ranges = _core.recommended_ranges(unit, float(scale))
    if ranges is None:
        raise ValueError(f"no recommended ranges for the unit {unit!r}: 'Hz' or 'st'")
    slope, offset, rate, hold_rate = ranges
    return {"slope": slope, "offset": offset, "rate": rate, "hold_rate": hold_rate}


# The default search ranges: the recommended ones for f0 in Hz and times in
# seconds (slope in Hz/s, offset in Hz from the last observed value, rate in
# 1/s).
_HZ = recommended_ranges("Hz")
DEFAULT_SLOPE = _HZ["slope"]
DEFAULT_OFFSET = _HZ["offset"]
DEFAULT_RATE = _HZ["rate"]


class _Recommended:
    """The default of a range argument: the range recommended for the call's
    unit and scale, as its repr (and so help()) says."""

    __slots__ = ("name",)

    def __init__(self, name):
        self.name = name

    def __repr__(self):
        return f"recommended_ranges(unit, scale)[{self.name!r}]"


_SLOPE = _Recommended("slope")
_OFFSET = _Recommended("offset")
_RATE = _Recommended("rate")


@functools.lru_cache(maxsize=16)
def _unitranges(unit, scale):
    ranges = recommended_ranges(unit, scale)
    return ranges["slope"], ranges["offset"], ranges["rate"]


def _ranges(unit, scale, slope, offset, rate):
    """The ranges of a call: those given, else the ones recommended for the
    data's unit and scale (a positive finite number)."""
    if not isinstance(unit, str):
        raise TypeError(f"unit must be 'Hz' or 'st', not {unit!r}")
    if not (_isnumber(scale) and math.isfinite(scale) and scale > 0):
        error = ValueError if _isnumber(scale) else TypeError
        raise error(f"scale must be a positive finite number, not {scale!r}")
    if slope is _SLOPE or offset is _OFFSET or rate is _RATE:
        recommended = _unitranges(unit, float(scale))
        slope = recommended[0] if slope is _SLOPE else slope
        offset = recommended[1] if offset is _OFFSET else offset
        rate = recommended[2] if rate is _RATE else rate
    return slope, offset, rate


# A pause of more than this many seconds restarts a chain, as in
# curvoro-batch --chain and curvoro-learn: the one default of every route.
_MAX_GAP = _core.default_max_gap

# What pitch trackers write for an unvoiced frame.
_UNVOICED = (math.nan, 0.0)


def _isnumber(value):
    """Whether `value` is a real number (int, float, numpy's, Fraction), not a
    bool, which Python would take for 0 or 1."""
    return isinstance(value, numbers.Real) and not isinstance(value, bool)


# Numbers of these types need no further look: the defaults and most calls.
_PLAIN = frozenset((float, int))


def _floats(value, count=None):
    """`value` as a tuple of Python floats when it holds `count` numbers (any
    number of them for None); None when it is not such a sequence (text, a
    bool among them). OverflowError for an int beyond a float."""
    if type(value) is tuple and _PLAIN.issuperset(map(type, value)):
        items = value
    elif isinstance(value, (str, bytes)):
        return None
    else:
        try:
            items = tuple(value)
        except TypeError:
            return None
        if not all(_isnumber(x) for x in items):
            return None
    if count is not None and len(items) != count:
        return None
    return tuple(map(float, items))


def _numbers(name, value, form, count):
    """`value`, `count` numbers in `form` ('(min, max)'), as a tuple of Python
    floats; TypeError naming the argument for anything else (text, a bool,
    another count), ValueError for a number beyond a float."""
    try:
        floats = _floats(value, count)
    except OverflowError:
        raise ValueError(f"{name} must be {form}, numbers a float can hold, not {value!r}") from None
    if floats is None:
        raise TypeError(f"{name} must be {form}, numbers, not {value!r}")
    return floats


def _range(name, value):
    """A range argument (slope, offset, rate) as two floats."""
    return _numbers(name, value, "(min, max)", 2)


def _start(start):
    """start as three floats, or None."""
    return None if start is None else _numbers("start", start, "(level, velocity, acceleration)", 3)


def _marks(unvoiced_values):
    """unvoiced_values, one number or an iterable of them, as a tuple of floats."""
    try:
        marks = (float(unvoiced_values),) if _isnumber(unvoiced_values) else _floats(unvoiced_values)
    except OverflowError:
        raise ValueError(f"unvoiced_values must be numbers a float can hold, not {unvoiced_values!r}") from None
    if marks is None:
        raise TypeError(f"unvoiced_values must be a number or numbers, not {unvoiced_values!r}")
    return marks


def _max_gap(max_gap):
    """max_gap as a float of seconds, or None (no limit)."""
    if max_gap is None:
        return None
    try:
        seconds = float(max_gap) if _isnumber(max_gap) else math.nan
    except OverflowError:
        seconds = math.inf
    if not (math.isfinite(seconds) and seconds >= 0):
        error = ValueError if _isnumber(max_gap) else TypeError
        raise error(f"max_gap must be a finite number of seconds of at least 0, or None, not {max_gap!r}")
    return seconds


# What numpy makes of offsets that are not integers, by dtype kind.
_NOT_INTEGERS = {"b": "bools", "f": "floats", "c": "complex numbers", "U": "strings", "S": "bytes",
                 "O": "Python objects"}


def _offsets(offsets, name="offsets"):
    """offsets (or fit_many's utterances, `name`) as a numpy array of
    integers: Python's ints or an integer array, never floats, text or
    bools, which would be cast."""
    import numpy

    try:
        array = numpy.asarray(offsets)
    except (TypeError, ValueError):
        array = numpy.asarray(None)
    if array.size > 0 and array.dtype.kind not in "iu":
        kind = _NOT_INTEGERS.get(array.dtype.kind, str(array.dtype))
        raise TypeError(f"{name} must be integers (Python's, or an integer numpy array), not {kind}")
    return array


def _settings(slope, offset, rate, hold_rate, start, unvoiced, unvoiced_values):
    if unvoiced not in ("refuse", "drop"):
        raise ValueError(f"unvoiced must be 'refuse' or 'drop', not {unvoiced!r}")
    return _core.Settings(_range("slope", slope), _range("offset", offset), _range("rate", rate), bool(hold_rate),
                          _start(start), unvoiced == "drop", _marks(unvoiced_values))


def fit(
    times,
    values,
    *,
    unit="Hz",
    scale=1,
    slope=_SLOPE,
    offset=_OFFSET,
    rate=_RATE,
    hold_rate=False,
    start=None,
    unvoiced="refuse",
    unvoiced_values=_UNVOICED,
):
    """Fit the qTA target of one contour; return a Result.

    times, values: one-dimensional arrays of equal length (sample times and
        observed values, for instance seconds and f0 in Hz), used as float32.
    unit, scale: what the values are: 'Hz', or 'st' (semitones) stored as
        the unit times scale (the extraction stores tenths: 'st', 10).
        They choose the default ranges and nothing else.
    slope, offset, rate: the (min, max) ranges searched, as in a config file;
        each one not given is that of recommended_ranges(unit, scale), the
        ranges curvoro-ranges and the extraction set for the unit (for Hz:
        DEFAULT_SLOPE, DEFAULT_OFFSET, DEFAULT_RATE). The offset is the
        target line's value at the last sample minus the last observed
        value. A slope range less than 40 wide holds the slope at 0.
    hold_rate: hold the rate at rate[0] instead of searching it.
    start: the state (level, velocity, acceleration) of the curve at the
        first sample; None starts from the first value at rest.
    unvoiced: what to do with unvoiced frames, those whose value is one of
        unvoiced_values (NaN stands for every NaN): 'refuse' raises a
        ValueError, 'drop' fits the other frames. With unvoiced_values=()
        every frame is fitted as it stands (in semitones 0 is a real value).

    Raises ValueError with the program's message when it would refuse the
    input (fewer than 3 samples, ranges too narrow or beyond +-8388608, no
    candidate with a finite error), MemoryError when memory runs out, and
    TypeError naming the argument for a range, start or unvoiced_values
    that is not numbers of its count (text and bools are never taken for
    numbers).
    """
    slope, offset, rate = _ranges(unit, scale, slope, offset, rate)
    return _core.fit(times, values, _settings(slope, offset, rate, hold_rate, start, unvoiced, unvoiced_values))


def fit_run(path, *, prefix=""):
    """Fit a run directory as `curvoro PATH/` does, without writing its output.

    Reads PATH/config and PATH/data (with a prefix, PATH/PREFIXconfig and
    PATH/PREFIXdata) with the program's own readers: decimal text rounds
    straight to float32, whatever the locale. Returns a Result whose
    output_text() is the file the program writes.

    Raises FileNotFoundError when config or data cannot be opened, ValueError
    for every other input the program refuses, with the program's message.
    """
    directory = os.fsdecode(os.fspath(path))
    if directory and not directory.endswith("/"):
        directory += "/"
    return _core.fit_run(directory + prefix)


def fit_utterance(
    syllables,
    *,
    unit="Hz",
    scale=1,
    slope=_SLOPE,
    offset=_OFFSET,
    rate=_RATE,
    hold_rate=False,
    start=None,
    max_gap=_MAX_GAP,
    unvoiced="refuse",
    unvoiced_values=_UNVOICED,
    joint=False,
    penalty=0.0,
):
    """Fit the syllables of one utterance in turn, chained as curvoro-batch --chain does.

    syllables: (times, values) pairs in time order. The first starts from
        `start` (None: its first value at rest); each following one from the
        final state of the one before, as that state's six-decimal text in
        a result file reads back. A syllable restarts at rest from its own
        first value when the one before failed ('failed'), ended in a state
        that is not finite ('nonfinite'), ended after its first sample (the
        syllables are not in time order: 'backward'), or ended more than
        max_gap seconds (give or take a millisecond) before its first sample
        ('gap').
    max_gap: the restart limit in seconds, a finite number of at least 0:
        0.03 (three 10 ms frames) by default, as in curvoro-batch --chain
        and curvoro-learn; None for no limit.

    joint: fit the targets together as curvoro-batch --joint does: the
        same walk and starts, all targets chosen to minimise the utterance's
        total squared error plus `penalty` times their penalty, starting
        from the chained fit (never above its total). Each Result holds the
        joint target, its curve from the start the joint walk gave it and
        its errors, as DIR/joint-output does.

    Returns one Result per syllable with .chain ('own', 'carried',
    'restarted') and .restart (the reason, or ''); a syllable that fails is
    a Result whose status says why, and the next one restarts. The other
    arguments are those of fit().
    """
    slope, offset, rate = _ranges(unit, scale, slope, offset, rate)
    settings = _settings(slope, offset, rate, hold_rate, start, unvoiced, unvoiced_values)
    gap = _max_gap(max_gap)
    if joint:
        if isinstance(penalty, bool) or not isinstance(penalty, numbers.Real):
            raise TypeError(f"penalty must be a number, not {penalty!r}")
        if not float(penalty) >= 0:
            raise ValueError(f"penalty must be at least 0, not {penalty!r}")
        return _core.fit_utterance_joint(syllables, settings, gap, float(penalty))
    if penalty:
        raise TypeError("penalty applies only with joint=True")
    return _core.fit_utterance(syllables, settings, gap)


def fit_many(
    items=None,
    *,
    times=None,
    values=None,
    offsets=None,
    utterances=None,
    max_gap=_MAX_GAP,
    threads=None,
    unit="Hz",
    scale=1,
    slope=_SLOPE,
    offset=_OFFSET,
    rate=_RATE,
    hold_rate=False,
    start=None,
    unvoiced="refuse",
    unvoiced_values=_UNVOICED,
):
    """Fit many contours on several threads; return a Results sequence in input order.

    Give the contours either as items, (times, values) pairs, or as columns:
    times and values holding every contour's frames one after another, and
    offsets, integers (Python's or an integer array: never floats, text or
    bools), where contour i runs from offsets[i] up to offsets[i + 1]
    (len(offsets) is the number of contours plus one). Columns need no
    Python object per contour, so they scale further.

    utterances: None fits every contour alone. Otherwise the contours are
        syllables chained as fit_utterance chains them (with max_gap):
        contours utterances[k] up to utterances[k + 1] are utterance k, so
        utterances runs from 0 to the number of contours, and each Result
        has .chain and .restart. Each utterance is fitted on one thread.
    threads: how many fits run at once (default: the processors this process
        may use). Each fit runs on one thread, so the results are the same
        for every number. The GIL is released while they run; Ctrl-C stops
        them (the fits under way finish) and raises KeyboardInterrupt.

    A contour that fails gives a Result whose status says why. The other
    arguments are those of fit(), the same for every contour. The Results
    hold the fits together; each Result is made when it is asked for
    (results[i], iteration, slices), and fits_frame reads them in place.
    """
    slope, offset, rate = _ranges(unit, scale, slope, offset, rate)
    settings = _settings(slope, offset, rate, hold_rate, start, unvoiced, unvoiced_values)
    if threads is None:
        threads = len(os.sched_getaffinity(0))
    gap = _max_gap(max_gap)
    bounds = None if utterances is None else _offsets(utterances, "utterances")
    columns = (times, values, offsets)
    if items is not None:
        if any(column is not None for column in columns):
            raise TypeError("give either items or times, values and offsets, not both")
        return _core.fit_many_pairs(items, settings, threads, bounds, gap)
    if any(column is None for column in columns):
        raise TypeError("give items, or all of times, values and offsets")
    return _core.fit_many_columns(times, values, _offsets(offsets), settings, threads, bounds, gap)


def read_table(path):
    """Read a table written by curvoro-batch into a pandas DataFrame.

    The DataFrame of the README's pandas reader (read_fits_pandas.py, run as
    it stands): one row per directory, status a category, every number
    column a float (samplecount a nullable integer), NaN or <NA> where a fit
    failed, names as they stand.

    The lines are read as every curvoro tool reads a table: a UTF-8
    byte-order mark, carriage returns before line breaks and blank lines
    dropped, a row with fewer fields than the header padded with empty
    ones. A file that cannot be opened or read raises its OSError
    (FileNotFoundError, IsADirectoryError, ...); a row with more fields
    than the header or a line longer than 1048576 bytes raises ValueError
    with its line number.
    """
    import io

    text = _core.table_text(os.fsencode(path))
    reader = os.path.join(os.path.dirname(__file__), "read_fits_pandas.py")
    with open(reader, encoding="utf-8") as source:
        code = compile(source.read(), reader, "exec")
    scope = {"fitsfile": io.BytesIO(text)}
    exec(code, scope)
    return scope["fits"]


def category_label(label):
    """The key a label is grouped by, as curvoro-learn's categories and
    curvoro-report's page group them: white space (Unicode's White_Space,
    the ideographic space U+3000 and the no-break space U+00A0 among it)
    trimmed at both ends, then Unicode Normalisation Form C, so that a
    label typed two ways is one category.

        curvoro.category_label("ma\u0304 ") == "m\u0101"
    """
    if not isinstance(label, str):
        raise TypeError(f"label must be a str, not {type(label).__name__}")
    return _core.category_label(label)


def fits_frame(results, names=None, *, unit="Hz", scale=1, reference=None):
    """Make a pandas DataFrame of Results with the columns of curvoro-batch's table.

    The columns and types of read_table's frame: dir (names, one per result;
    default the positions 0, 1, ...), status a category, the figures float
    (the fits' own float32 values; the table writes them with six decimals),
    samplecount a nullable integer, NaN or <NA> where a fit failed. For
    chained results (fit_utterance) chain and restart (categories, restart
    NaN for none), startlevel, startvelocity, startacceleration and jump
    (startlevel minus the first observed value) follow, as in a table of
    curvoro-batch --chain: the start columns only where the fit succeeded.
    Then unit (a category), scale and reference, as the table has them.

    unit, scale: what the values given to the fits were, as for fit(): 'Hz'
        or 'st' stored as the unit times scale (the extraction's tenths of a
        semitone: 'st', 10), or unit=None for values that name no unit. As
        read_table does, slope, height, level, velocity, acceleration, rmse
        and the start's level, velocity, acceleration and jump are in the
        unit itself (the stored number over the scale, rounded to float32 as
        curvoro-plot and curvoro-report round it; the jump in float64), rate
        and correlation as they are.
    reference: for 'st', the Hz of 0 st (None: not known).
    """
    import pandas as pd

    if not isinstance(results, Results):
        results = list(results)
    if names is None:
        names = [str(i) for i in range(len(results))]
    names = [name if isinstance(name, str) else os.fsdecode(os.fspath(name)) for name in names]
    if len(names) != len(results):
        raise ValueError(f"names ({len(names)}) and results ({len(results)}) differ in number")
    if unit is not None and unit not in ("Hz", "st"):
        raise ValueError(f"unit must be 'Hz', 'st' or None, not {unit!r}")
    if not (_isnumber(scale) and math.isfinite(scale) and scale > 0):
        error = ValueError if _isnumber(scale) else TypeError
        raise error(f"scale must be a positive finite number, not {scale!r}")
    if reference is not None and not (_isnumber(reference) and math.isfinite(reference) and reference >= 0):
        error = ValueError if _isnumber(reference) else TypeError
        raise error(f"reference must be None or a finite number of at least 0, not {reference!r}")
    columns = _core.result_columns(results, float(scale))
    count = len(names)
    columns["unit"] = [unit] * count
    columns["scale"] = [float(scale)] * count
    columns["reference"] = [math.nan if not reference else float(reference)] * count
    frame = {}
    for column in columns["names"]:
        if column == "dir":
            frame[column] = pd.Series(names, dtype=object)
        elif column in ("status", "chain", "restart", "unit"):
            frame[column] = pd.Categorical(columns[column])
        elif column == "samplecount":
            frame[column] = pd.arrays.IntegerArray(columns[column], columns["samplecount_missing"])
        else:
            frame[column] = columns[column]
    return pd.DataFrame(frame)
