"""Arguments of the wrong form are refused, never cast: offsets are integers,
max_gap a finite number of seconds of at least 0 or None, every range two
numbers, start three, unvoiced_values numbers; each refusal a TypeError or
ValueError that names the argument, from every function that takes it. What
they accept gives the same fits as the plain Python numbers."""

import math
from fractions import Fraction

import numpy as np
import pandas as pd
import pytest

import curvoro
from conftest import contour

TIMES, VALUES = contour(np.random.default_rng(5), 30)
PAIRS = [(TIMES[:15], VALUES[:15]), (TIMES[15:], VALUES[15:])]


def columns(offsets):
    return curvoro.fit_many(times=TIMES, values=VALUES, offsets=offsets, threads=2)


def utterance(**settings):
    return curvoro.fit_utterance(PAIRS, **settings)


def fingerprints(results):
    return [(r.status, r.chain, r.output_text() if r.ok else None) for r in results]


# The calls that take each argument: fit, fit_utterance and fit_many (from
# pairs and from columns) for ranges, start and unvoiced_values.
SETTINGS_TAKERS = {
    "fit": lambda **kw: curvoro.fit(TIMES, VALUES, **kw),
    "fit_utterance": lambda **kw: curvoro.fit_utterance(PAIRS, **kw),
    "fit_many_pairs": lambda **kw: curvoro.fit_many(PAIRS, **kw),
    "fit_many_columns": lambda **kw: curvoro.fit_many(times=TIMES, values=VALUES, offsets=[0, 15, 30], **kw),
}

REFUSED_SETTINGS = [
    # (argument, value, exception, what the message says after the name)
    ("slope", "12", TypeError, "must be (min, max)"),
    ("slope", b"ab", TypeError, "must be (min, max)"),
    ("slope", 500, TypeError, "must be (min, max)"),
    ("slope", None, TypeError, "must be (min, max)"),
    ("slope", (-500, 0, 500), TypeError, "must be (min, max)"),
    ("slope", (-500,), TypeError, "must be (min, max)"),
    ("offset", (True, 30), TypeError, "must be (min, max)"),
    ("offset", (np.bool_(False), 30), TypeError, "must be (min, max)"),
    ("offset", ("-30", "30"), TypeError, "must be (min, max)"),
    ("rate", (1, None), TypeError, "must be (min, max)"),
    ("rate", (1, 1j), TypeError, "must be (min, max)"),
    ("rate", np.array([[1.0], [150.0]]), TypeError, "must be (min, max)"),
    ("rate", (1, 10 ** 400), ValueError, "must be (min, max)"),
    ("start", (180, 0), TypeError, "must be (level, velocity, acceleration)"),
    ("start", "180", TypeError, "must be (level, velocity, acceleration)"),
    ("start", 180.0, TypeError, "must be (level, velocity, acceleration)"),
    ("start", (180, 0, False), TypeError, "must be (level, velocity, acceleration)"),
    ("unvoiced_values", "0", TypeError, "must be a number or numbers"),
    ("unvoiced_values", (0, "nan"), TypeError, "must be a number or numbers"),
    ("unvoiced_values", True, TypeError, "must be a number or numbers"),
    ("unvoiced_values", (0, 10 ** 400), ValueError, "must be numbers a float can hold"),
]


@pytest.mark.parametrize("taker", SETTINGS_TAKERS)
@pytest.mark.parametrize("name,value,error,message", REFUSED_SETTINGS,
                         ids=[f"{case[0]}-{i}" for i, case in enumerate(REFUSED_SETTINGS)])
def test_settings_of_another_form_are_refused_by_name(taker, name, value, error, message):
    with pytest.raises(error, match="^" + name + " " + message.replace("(", r"\(").replace(")", r"\)")):
        SETTINGS_TAKERS[taker](**{name: value})


ACCEPTED_SETTINGS = [
    # (settings, the same as plain Python numbers)
    ({"slope": [-300, 300]}, {"slope": (-300.0, 300.0)}),
    ({"slope": np.array([-300, 300], dtype=np.int16)}, {"slope": (-300.0, 300.0)}),
    ({"offset": (np.float32(-20.5), np.float64(20))}, {"offset": (-20.5, 20.0)}),
    ({"rate": (Fraction(21, 2), 80)}, {"rate": (10.5, 80.0)}),
    ({"rate": pd.Series([10, 80])}, {"rate": (10.0, 80.0)}),
    ({"start": np.array([185.0, 10, 0])}, {"start": (185.0, 10.0, 0.0)}),
    ({"start": [np.int32(185), 10, 0]}, {"start": (185.0, 10.0, 0.0)}),
    ({"unvoiced_values": 0}, {"unvoiced_values": (0.0,)}),
    ({"unvoiced_values": np.float32(0)}, {"unvoiced_values": (0.0,)}),
    ({"unvoiced_values": np.array([0.0, np.nan])}, {"unvoiced_values": (0.0, math.nan)}),
    ({"unvoiced_values": []}, {"unvoiced_values": ()}),
]


@pytest.mark.parametrize("taker", SETTINGS_TAKERS)
@pytest.mark.parametrize("given,plain", ACCEPTED_SETTINGS)
def test_settings_of_any_number_type_fit_as_plain_numbers(taker, given, plain):
    def fits(settings):
        done = SETTINGS_TAKERS[taker](**settings)
        return fingerprints([done] if isinstance(done, curvoro.Result) else done)

    assert fits(given) == fits(plain)


@pytest.mark.parametrize("offsets,kind", [
    ([0.0, 15.0, 30.0], "floats"),
    (np.array([0, 15, 30], dtype=np.float64), "floats"),
    ([0, 15.5, 30], "floats"),
    (["0", "15", "30"], "strings"),
    ([b"0", b"15"], "bytes"),
    ([False, True], "bools"),
    (np.array([0, 1], dtype=bool), "bools"),
    ([0, None, 30], "Python objects"),
    ([0, 15, 2 ** 70], "Python objects"),
    ([0, 15j], "complex numbers"),
    (15.0, "floats"),
])
def test_offsets_must_be_integers(offsets, kind):
    with pytest.raises(TypeError, match=f"^offsets must be integers .*, not {kind}$"):
        columns(offsets)


def test_offsets_of_any_integer_type_are_the_same():
    want = fingerprints(columns([0, 15, 30]))
    assert want[0][0] == "ok" and want[1][0] == "ok"
    for offsets in ((0, 15, 30), range(0, 31, 15), np.array([0, 15, 30], dtype=np.uint8),
                    np.array([0, 15, 30], dtype=np.int32), [np.int64(0), np.int16(15), 30],
                    pd.Series([0, 15, 30])):
        assert fingerprints(columns(offsets)) == want, repr(offsets)
    # An empty array is no integer at all: the count is refused, as ever.
    with pytest.raises(ValueError, match="at least one integer"):
        columns(np.array([], dtype=np.float64))


@pytest.mark.parametrize("max_gap,error", [
    (-1, ValueError),
    (-0.001, ValueError),
    (math.nan, ValueError),
    (math.inf, ValueError),
    (np.float32("nan"), ValueError),
    ("0.05", TypeError),
    (True, TypeError),
    ([0.05], TypeError),
    (1j, TypeError),
    (10 ** 400, ValueError),
])
def test_max_gap_is_a_finite_number_of_at_least_zero_or_none(max_gap, error):
    with pytest.raises(error, match="^max_gap must be a finite number of seconds of at least 0, or None"):
        utterance(max_gap=max_gap)


def test_max_gap_of_any_number_type_is_the_same():
    apart = [(TIMES[:15], VALUES[:15]), (TIMES[15:] + np.float32(0.5), VALUES[15:])]
    chains = lambda **kw: [r.chain for r in curvoro.fit_utterance(apart, **kw)]
    assert chains(max_gap=None) == ["own", "carried"]
    # The second syllable begins about 0.51 s after the first ends.
    for gap in (0, 0.1, np.float64(0.25), np.float32(0.25), Fraction(1, 4)):
        assert chains(max_gap=gap) == chains(max_gap=float(gap)) == ["own", "restarted"], gap
    for gap in (1, np.int8(2), np.float32(0.75)):
        assert chains(max_gap=gap) == ["own", "carried"], gap
