"""Shared by the module's tests: the programs they compare with, run
directories written from float32 arrays, and generated contours.

The tests run with the module of the build on PYTHONPATH and these in the
environment: CURVORO_BINARY, CURVORO_BATCH_BINARY, CURVORO_EXAMPLES,
CURVORO_SOURCE (ctest sets them), and CURVORO_WRAPPER, whose words go in
front of every program run (an emulated processor, say), while the module
runs as it is."""

import os
import subprocess
from pathlib import Path

import numpy as np
import pytest

import curvoro

BINARY = os.environ.get("CURVORO_BINARY", "")
BATCH = os.environ.get("CURVORO_BATCH_BINARY", "")
EXAMPLES = Path(os.environ.get("CURVORO_EXAMPLES", "."))
SOURCE = Path(os.environ.get("CURVORO_SOURCE", "."))
WRAPPER = os.environ.get("CURVORO_WRAPPER", "").split()


def skiporfail(why):
    """A missing outside tool fails the test unless the run allows skips."""
    if os.environ.get("CURVORO_ALLOW_SKIPS") == "1":
        pytest.skip(why)
    pytest.fail(why)


def number(value):
    """A float32 as text that the program's readers read back to it."""
    return "%.9g" % float(np.float32(value))


def writerun(directory, times, values, *, slope=curvoro.DEFAULT_SLOPE, offset=curvoro.DEFAULT_OFFSET,
             rate=curvoro.DEFAULT_RATE, hold_rate=False,
             start=None, unitline="module's"):
    """A run directory holding exactly these samples and ranges; start None
    is the first value at rest, as the module's default. `unitline` is the
    data's fourth header line (the extraction writes its unit there:
    "unit: st scale: 10 reference: 100 Hz")."""
    directory = Path(directory)
    directory.mkdir(parents=True, exist_ok=True)
    times = np.asarray(times, dtype=np.float32)
    values = np.asarray(values, dtype=np.float32)
    if start is None:
        start = (values[0] if len(values) else 0, 0, 0)
    config = "%s %s\n%s %s\n%s %s %d\n%s %s %s\n" % (
        *map(number, slope), *map(number, offset), *map(number, rate), 1 if hold_rate else 0, *map(number, start))
    (directory / "config").write_text(config)
    lines = ["generated", "by", "the", unitline, "tests", "----", str(len(times))]
    lines += ["%d s V %s %s" % (i + 1, number(t), number(v)) for i, (t, v) in enumerate(zip(times, values))]
    (directory / "data").write_text("\n".join(lines) + "\n")
    return directory


def runprogram(directory, prefix=""):
    """curvoro on a directory: (status, stdout, the result file's text or None)."""
    if not BINARY:
        pytest.fail("CURVORO_BINARY is not set")
    output = Path(directory) / (prefix + "output")
    if output.exists():
        output.unlink()
    done = subprocess.run(WRAPPER + [BINARY, str(directory) + "/" + prefix], capture_output=True, text=True)
    return done.returncode, done.stdout, output.read_text() if output.exists() else None


def contour(rng, count=None, step=0.01):
    """A pitch-like contour: a rise or fall with a bend and some noise, at
    `step` s from a random start time."""
    count = int(rng.integers(3, 120)) if count is None else count
    start = float(rng.uniform(0, 3))
    times = (start + np.arange(count) * step).astype(np.float32)
    t = times - times[0]
    values = 180 + rng.uniform(-150, 150) * t + rng.uniform(-15, 15) * np.sin(t * rng.uniform(5, 30))
    values += rng.normal(0, 1.5, count)
    return times, values.astype(np.float32)


@pytest.fixture
def rng():
    return np.random.default_rng(24)
