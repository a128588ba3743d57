"""One contour: the module against curvoro on the same run directory, byte
for byte, and the same refusals with the same messages."""

import math
import subprocess
import sys

import numpy as np
import pytest

import curvoro
from conftest import BINARY, EXAMPLES, contour, runprogram, skiporfail, writerun


@pytest.mark.parametrize("example", ["rising", "falling"])
def test_bundled_examples_give_the_programs_bytes(example, tmp_path):
    run = tmp_path / example
    run.mkdir()
    for name in ("config", "data"):
        (run / name).write_bytes((EXAMPLES / example / name).read_bytes())
    status, stdout, output = runprogram(run)
    assert (status, stdout) == (0, "")
    fromdirectory = curvoro.fit_run(run)
    assert fromdirectory.output_text() == output
    # The same samples and ranges as arrays.
    config = [float(x) for x in (run / "config").read_text().split()]
    fromarrays = curvoro.fit(fromdirectory.times, fromdirectory.values, slope=tuple(config[0:2]),
                             offset=tuple(config[2:4]), rate=tuple(config[4:6]), start=tuple(config[7:10]))
    assert fromarrays.output_text() == output


def test_generated_contours_give_the_programs_bytes(rng, tmp_path):
    ranges = [
        {},
        {"slope": (-200, 200), "offset": (-20, 20), "rate": (0, 60)},
        {"slope": (-400, 400), "offset": (-50, 50), "rate": (0, 100)},
        # Held rate; a slope range under 40 wide, which holds the slope at 0.
        {"rate": (30, 30), "hold_rate": True},
        {"slope": (-10, 10)},
        {"rate": (-40, 20)},
    ]
    for case in range(60):
        times, values = contour(rng)
        settings = ranges[case % len(ranges)]
        start = None if case % 3 else (float(values[0]) + 5, -40.0, 300.0)
        run = writerun(tmp_path / str(case), times, values, start=start, **settings)
        status, stdout, output = runprogram(run)
        assert (status, stdout) == (0, ""), case
        result = curvoro.fit(times, values, start=start, **settings)
        assert result.output_text() == output, case
        assert result.samplecount == len(times)
        assert [line.split()[1] for line in output.splitlines()[4:]] == ["%f" % value for value in result.curve]


def test_result_fields_are_the_result_files_numbers(tmp_path, rng):
    times, values = contour(rng, 40)
    result = curvoro.fit(times, values)
    lines = result.output_text().splitlines()
    def printed(value):
        return "%f" % value
    assert lines[0] == " ".join(map(printed, (result.slope, result.height, result.rate)))
    assert lines[1] == " ".join(map(printed, (result.level, result.velocity, result.acceleration)))
    assert lines[2] == " ".join(map(printed, (result.rmse, result.correlation)))
    assert lines[3] == "40"
    assert result.curve.dtype == np.float32 and result.curve.shape == (40,)
    assert not result.curve.flags.writeable
    assert [float(x) for x in lines[4].split()] == pytest.approx([times[0], result.curve[0]], abs=1e-6)
    assert result.start == (float(values[0]), 0.0, 0.0)
    assert repr(result).startswith("curvoro.Result(slope=")


def test_float64_input_is_rounded_to_nearest_float32(rng):
    times, values = contour(rng, 50)
    wide = values.astype(np.float64) + rng.uniform(-1e-5, 1e-5, len(values))
    assert curvoro.fit(times.astype(np.float64), wide).output_text() == \
        curvoro.fit(times, wide.astype(np.float32)).output_text()
    assert curvoro.fit(list(map(float, times)), list(map(float, values))).output_text() == \
        curvoro.fit(times, values).output_text()


FAILURES = [
    # name, times, values, fit's keywords
    ("two samples", [0, 0.01], [180, 181], {}),
    ("offsets too narrow", None, None, {"offset": (-3, 3)}),
    ("searched rates too narrow", None, None, {"rate": (10, 20)}),
    ("reversed slopes", None, None, {"slope": (300, -300)}),
    ("offsets beyond the limit", None, None, {"offset": (-1e30, 1e30)}),
    ("a not-a-number sample fitted", None, "nan", {"unvoiced_values": ()}),
    ("an infinite sample", None, "inf", {}),
]


@pytest.mark.parametrize("name,times,values,keywords", FAILURES, ids=[f[0] for f in FAILURES])
def test_refusals_are_the_programs_messages(name, times, values, keywords, rng, tmp_path):
    base_times, base_values = contour(rng, 30)
    if times is None:
        times = base_times
    if isinstance(values, str):
        base_values[7] = float(values)
        values = base_values
    elif values is None:
        values = base_values
    ranges = {k: v for k, v in keywords.items() if k != "unvoiced_values"}
    status, stdout, output = runprogram(writerun(tmp_path, times, values, **ranges))
    assert status == 1 and output is None and stdout.startswith("ERROR: ")
    with pytest.raises(ValueError) as raised:
        curvoro.fit(times, values, **keywords)
    assert "ERROR: " + str(raised.value) == stdout.rstrip("\n"), name


def test_missing_files_raise_file_not_found_with_the_programs_message(tmp_path):
    status, stdout, _ = runprogram(tmp_path)
    with pytest.raises(FileNotFoundError) as raised:
        curvoro.fit_run(tmp_path)
    assert (status, "ERROR: " + str(raised.value) + "\n") == (1, stdout)
    (tmp_path / "config").write_text("-300 300\n-20 20\n10 80 0\n196 0 0\n")
    status, stdout, _ = runprogram(tmp_path)
    with pytest.raises(FileNotFoundError) as raised:
        curvoro.fit_run(tmp_path)
    assert (status, "ERROR: " + str(raised.value) + "\n") == (1, stdout)


@pytest.mark.parametrize("config,data", [
    ("-300 300\n-20 20\n10 80\n", None),
    ("-300 300\n-20 20\n10 80 0\n196 0 0\n", "h\nh\nh\nh\nh\nh\n"),
    ("-300 300\n-20 20\n10 80 0\n196 0 0\n", "h\nh\nh\nh\nh\nh\n4\n1 a V 0 1\n2 a V 0.01 2\n"),
], ids=["short config", "no count", "short records"])
def test_unreadable_inputs_raise_value_errors_with_the_programs_message(config, data, tmp_path):
    (tmp_path / "config").write_text(config)
    (tmp_path / "data").write_text(data or "h\nh\nh\nh\nh\nh\n3\n1 a V 0 1\n2 a V 0.01 2\n3 a V 0.02 3\n")
    status, stdout, _ = runprogram(tmp_path)
    with pytest.raises(ValueError) as raised:
        curvoro.fit_run(tmp_path)
    assert (status, "ERROR: " + str(raised.value) + "\n") == (1, stdout)


def test_fit_run_reads_a_prefix_as_the_program_does(tmp_path, rng):
    times, values = contour(rng, 25)
    run = writerun(tmp_path / "plain", times, values)
    for name in ("config", "data"):
        (run / ("chain-" + name)).write_bytes((run / name).read_bytes())
    status, _, output = runprogram(run, prefix="chain-")
    assert status == 0
    assert curvoro.fit_run(run, prefix="chain-").output_text() == output


def test_fit_run_reads_decimal_points_whatever_the_locale(tmp_path):
    # In a process of its own: the locale is the whole process's.
    code = (
        "import locale, sys, curvoro\n"
        "try:\n"
        "    locale.setlocale(locale.LC_ALL, 'de_DE.UTF-8')\n"
        "except locale.Error:\n"
        "    sys.exit(77)\n"
        "assert locale.localeconv()['decimal_point'] == ','\n"
        "sys.stdout.write(curvoro.fit_run(sys.argv[1]).output_text())\n")
    done = subprocess.run([sys.executable, "-c", code, str(EXAMPLES / "rising")], capture_output=True, text=True)
    if done.returncode == 77:
        skiporfail("no de_DE.UTF-8 locale (tools/deps test generates it)")
    assert done.returncode == 0, done.stderr
    assert done.stdout == (EXAMPLES.parent / "tests" / "golden" / "rising.output").read_text()


class TestUnvoiced:
    def track(self, rng):
        times, values = contour(rng, 40)
        values[[0, 1, 17]] = 0
        values[[30, 39]] = np.nan
        return times, values

    def test_refused_by_default_naming_the_first(self, rng):
        times, values = self.track(rng)
        with pytest.raises(ValueError, match=r"^5 unvoiced frames \(the first at index 0\)"):
            curvoro.fit(times, values)

    def test_dropped_frames_fit_as_a_directory_of_the_voiced_ones(self, rng, tmp_path):
        times, values = self.track(rng)
        voiced = ~(np.isnan(values) | (values == 0))
        _, _, output = runprogram(writerun(tmp_path, times[voiced], values[voiced]))
        result = curvoro.fit(times, values, unvoiced="drop")
        assert result.output_text() == output
        assert result.samplecount == 35
        assert np.array_equal(result.times, times[voiced])

    def test_marks_are_the_callers(self, rng, tmp_path):
        # In semitones 0 is a real value: only NaN marks an unvoiced frame.
        times, values = contour(rng, 30)
        values = values - values[10]
        values[[4, 5]] = np.nan
        assert values[10] == 0
        keep = ~np.isnan(values)
        _, _, output = runprogram(writerun(tmp_path, times[keep], values[keep]))
        result = curvoro.fit(times, values, unvoiced="drop", unvoiced_values=(math.nan,))
        assert result.output_text() == output
        with pytest.raises(ValueError, match="^1 unvoiced frame "):
            curvoro.fit(times, values, unvoiced_values=0.0, offset=(-20, 20))

    def test_too_few_voiced_frames_is_the_programs_refusal(self):
        with pytest.raises(ValueError, match="^data file needs at least 3 samples$"):
            curvoro.fit([0, 0.01, 0.02, 0.03], [0, 150, np.nan, 151], unvoiced="drop")

    def test_an_unknown_mode_is_refused(self):
        with pytest.raises(ValueError, match="unvoiced must be 'refuse' or 'drop'"):
            curvoro.fit([0, 0.01, 0.02], [1, 2, 3], unvoiced="interpolate")


@pytest.mark.parametrize("unit,scale", [("Hz", 1), ("st", 10), ("st", 1)])
def test_default_ranges_are_those_of_the_datas_unit(unit, scale, rng, tmp_path):
    """A run directory with the ranges curvoro-ranges sets for the unit:
    every function, told the unit, fits it with those ranges."""
    times, values = contour(rng, 30)
    if unit == "st":
        values = (12 * np.log2(values / 100) * scale).astype(np.float32)
    recommended = curvoro.recommended_ranges(unit, scale)
    ranges = {name: recommended[name] for name in ("slope", "offset", "rate")}
    status, _, output = runprogram(writerun(tmp_path / "run", times, values, **ranges))
    assert status == 0
    told = {"unit": unit, "scale": scale}
    assert curvoro.fit(times, values, **told).output_text() == output
    assert curvoro.fit_utterance([(times, values)], **told)[0].output_text() == output
    assert curvoro.fit_many([(times, values)], **told)[0].output_text() == output
    # A range given stands; only those not given come from the unit.
    narrow = {"slope": (-100, 100)}
    status, _, output = runprogram(writerun(tmp_path / "narrow", times, values, **{**ranges, **narrow}))
    assert curvoro.fit(times, values, **told, **narrow).output_text() == output
    if unit == "Hz":
        assert curvoro.fit(times, values).output_text() == curvoro.fit(times, values, **told).output_text()


@pytest.mark.parametrize("keywords,error,message", [
    ({"unit": "cents"}, ValueError, "no recommended ranges for the unit 'cents': 'Hz' or 'st'"),
    ({"unit": None}, TypeError, "unit must be 'Hz' or 'st', not None"),
    ({"unit": "st", "scale": 0}, ValueError, "scale must be a positive finite number, not 0"),
    ({"unit": "st", "scale": math.inf}, ValueError, "scale must be a positive finite number, not inf"),
    ({"unit": "st", "scale": "10"}, TypeError, "scale must be a positive finite number, not '10'"),
    ({"unit": "st", "scale": True}, TypeError, "scale must be a positive finite number, not True"),
])
def test_an_unknown_unit_or_scale_is_refused(keywords, error, message, rng):
    times, values = contour(rng, 10)
    for call in (lambda: curvoro.fit(times, values, **keywords),
                 lambda: curvoro.fit_utterance([(times, values)], **keywords),
                 lambda: curvoro.fit_many([(times, values)], **keywords)):
        with pytest.raises(error, match="^" + message + "$"):
            call()


def test_argument_errors(rng):
    times, values = contour(rng, 10)
    with pytest.raises(ValueError, match=r"times and values differ in length \(10 and 9\)"):
        curvoro.fit(times, values[:-1])
    with pytest.raises(ValueError, match="one-dimensional"):
        curvoro.fit(np.zeros((2, 5)), np.zeros((2, 5)))
    with pytest.raises(TypeError):
        curvoro.fit(times, values, 1)
    with pytest.raises(TypeError):
        curvoro.fit(times, ["a"] * 10)
    for keywords, message in [({"slope": (1,)}, r"^slope must be \(min, max\), numbers, not \(1,\)$"),
                              ({"rate": (10, None)}, r"^rate must be \(min, max\)"),
                              ({"offset": "ab"}, r"^offset must be \(min, max\)"),
                              ({"start": (180, 0)}, r"^start must be \(level, velocity, acceleration\)")]:
        with pytest.raises(TypeError, match=message):
            curvoro.fit(times, values, **keywords)


def test_a_constant_contour_writes_the_programs_nan(tmp_path):
    times = np.arange(5, dtype=np.float32) * np.float32(0.01)
    values = np.full(5, 180, dtype=np.float32)
    _, _, output = runprogram(writerun(tmp_path, times, values, slope=(-10, 10), rate=(0, 0), hold_rate=True))
    result = curvoro.fit(times, values, slope=(-10, 10), rate=(0, 0), hold_rate=True)
    assert result.output_text() == output
    assert math.isnan(result.correlation)


def test_memory_that_cannot_be_had_is_the_programs_message():
    # In a process of its own, its address space limited to what it already
    # holds and a little more: a fit of five million samples cannot copy
    # them.
    code = (
        "import resource, numpy as np, curvoro\n"
        "times = np.arange(5_000_000, dtype=np.float32) * np.float32(0.01)\n"
        "values = np.full(5_000_000, 180, dtype=np.float32)\n"
        "size = next(int(line.split()[1]) for line in open('/proc/self/status') if line.startswith('VmSize:'))\n"
        "limit = (size + 16 * 1024) * 1024\n"
        "resource.setrlimit(resource.RLIMIT_AS, (limit, limit))\n"
        "for call in (lambda: curvoro.fit(times, values), lambda: curvoro.fit_many([(times, values)], threads=1)[0]):\n"
        "    try:\n"
        "        print(call().status)\n"
        "    except MemoryError as error:\n"
        "        print('MemoryError', error)\n")
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True)
    assert (done.returncode, done.stdout) == (0, "MemoryError out of memory\nout of memory\n"), done.stderr
