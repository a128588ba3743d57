"""Many contours: the same results for every number of threads, from pairs
and from columns as from one fit() each; results that pickle."""

import collections.abc
import multiprocessing
import pickle
import signal
import subprocess
import sys
import time

import numpy as np
import pytest

import curvoro
from conftest import contour, skiporfail


def contours(rng, count):
    items = [contour(rng) for _ in range(count)]
    # Failures among them: too few samples, a not-a-number sample, and an
    # unvoiced frame, which fit() would refuse.
    items[5] = (items[5][0][:2], items[5][1][:2])
    items[9][1][4] = np.inf
    items[13][1][0] = 0
    return items


def columns(items):
    offsets = np.cumsum([0] + [len(t) for t, _ in items])
    return np.concatenate([t for t, _ in items]), np.concatenate([v for _, v in items]), offsets


def fingerprint(result):
    return (result.status, result.output_text() if result.ok else None)


def expected(items):
    prints = []
    for times, values in items:
        try:
            prints.append(fingerprint(curvoro.fit(times, values)))
        except ValueError as error:
            prints.append((str(error), None))
    return prints


def test_every_thread_count_gives_the_results_of_single_fits(rng):
    items = contours(rng, 300)
    alone = expected(items)
    assert sum(status != "ok" for status, _ in alone) == 3
    times, values, offsets = columns(items)
    for threads in (1, 2, 3, 8, 17):
        assert [fingerprint(r) for r in curvoro.fit_many(items, threads=threads)] == alone, threads
        fromcolumns = curvoro.fit_many(times=times, values=values, offsets=offsets, threads=threads)
        assert [fingerprint(r) for r in fromcolumns] == alone, threads


def test_the_default_thread_count_and_the_fits_settings(rng):
    items = contours(rng, 20)[14:]
    settings = {"slope": (-200, 200), "rate": (30, 30), "hold_rate": True, "start": (180, 0, 0)}
    many = curvoro.fit_many(items, **settings)
    assert [fingerprint(r) for r in many] == [fingerprint(curvoro.fit(t, v, **settings)) for t, v in items]


def test_columns_may_leave_frames_out_and_hold_empty_contours(rng):
    times, values = contour(rng, 30)
    results = curvoro.fit_many(times=times, values=values, offsets=[2, 12, 12, 20])
    assert [r.status for r in results] == ["ok", "data file needs at least 3 samples", "ok"]
    assert results[0].output_text() == curvoro.fit(times[2:12], values[2:12]).output_text()
    assert len(curvoro.fit_many(times=times, values=values, offsets=[0])) == 0


@pytest.mark.parametrize("offsets,message", [
    ([0, 31], "offsets must rise"),
    ([5, 3], "offsets must rise"),
    ([-1, 3], "offsets must rise"),
    ([], "at least one integer"),
])
def test_bad_offsets_are_refused(offsets, message, rng):
    times, values = contour(rng, 30)
    with pytest.raises(ValueError, match=message):
        curvoro.fit_many(times=times, values=values, offsets=offsets)


def test_argument_errors(rng):
    times, values = contour(rng, 30)
    with pytest.raises(TypeError):
        curvoro.fit_many([(times, values)], times=times, values=values, offsets=[0, 30])
    with pytest.raises(TypeError):
        curvoro.fit_many(times=times, values=values)
    with pytest.raises(TypeError):
        curvoro.fit_many([(times, values, values)])
    with pytest.raises(ValueError, match="threads must be at least 1"):
        curvoro.fit_many([(times, values)], threads=0)
    with pytest.raises(ValueError, match="differ in length"):
        curvoro.fit_many([(times, values[:-1])])


def test_results_are_a_sequence_of_results(rng):
    items = contours(rng, 20)
    results = curvoro.fit_many(items, threads=2)
    assert isinstance(results, collections.abc.Sequence) and len(results) == 20
    assert [fingerprint(r) for r in results[-3:]] == [fingerprint(results[k]) for k in (17, 18, 19)]
    assert [fingerprint(r) for r in results[::7]] == [fingerprint(results[k]) for k in (0, 7, 14)]
    with pytest.raises(IndexError):
        results[20]
    # A Result keeps the fits it came from.
    one = results[3]
    curve = one.curve
    del results
    assert fingerprint(one) == fingerprint(curvoro.fit(*items[3])) and len(curve) == len(items[3][0])
    assert repr(curvoro.fit_many(items, threads=1)) == "curvoro.Results(20 fits, 3 failed)"


def test_results_pickle_to_the_same_bytes(rng):
    items = contours(rng, 16)
    # A constant contour: its correlation is the NaN written "-nan".
    flat = (np.arange(5, dtype=np.float32) * np.float32(0.01), np.full(5, 180, dtype=np.float32))
    many = curvoro.fit_many(items + [flat], slope=(-10, 10))
    again = pickle.loads(pickle.dumps(many))
    assert [fingerprint(r) for r in again] == [fingerprint(r) for r in many]
    results = list(many) + curvoro.fit_utterance(items[:4])
    assert results[16].output_text().splitlines()[2].endswith("nan")
    for protocol in (2, pickle.HIGHEST_PROTOCOL):
        for before in results:
            after = pickle.loads(pickle.dumps(before, protocol=protocol))
            assert fingerprint(after) == fingerprint(before)
            assert (after.chain, after.restart, after.start) == (before.chain, before.restart, before.start)
            assert np.array_equal(after.times, before.times) and np.array_equal(after.values, before.values)


def fitone(pair):
    return curvoro.fit(*pair)


def test_results_come_back_from_other_processes(rng):
    items = [contour(rng) for _ in range(12)]
    with multiprocessing.get_context("spawn").Pool(2) as pool:
        results = pool.map(fitone, items)
    assert [fingerprint(r) for r in results] == expected(items)


def test_results_come_back_from_joblib_workers(rng):
    try:
        import joblib
    except ImportError:
        skiporfail("no joblib (Debian package python3-joblib)")
    items = [contour(rng) for _ in range(12)]
    # Worker processes of joblib's own (loky), the results pickled back.
    results = joblib.Parallel(n_jobs=2)(joblib.delayed(curvoro.fit)(times, values) for times, values in items)
    assert [fingerprint(r) for r in results] == expected(items)


def test_ctrl_c_stops_the_fits():
    # Seconds of fits in a process of its own, interrupted soon after they
    # start: the fits under way finish and KeyboardInterrupt comes through.
    code = (
        "import numpy as np, curvoro\n"
        "n = 400_000\n"
        "times = np.tile(np.arange(40, dtype=np.float32) * np.float32(0.01), n)\n"
        "values = (180 + 60 * times + np.sin(times * 37)).astype(np.float32)\n"
        "print('fitting', flush=True)\n"
        "try:\n"
        "    curvoro.fit_many(times=times, values=values, offsets=np.arange(n + 1) * 40, threads=2)\n"
        "    print('finished')\n"
        "except KeyboardInterrupt:\n"
        "    print('interrupted')\n")
    process = subprocess.Popen([sys.executable, "-c", code], stdout=subprocess.PIPE, text=True)
    assert process.stdout.readline() == "fitting\n"
    time.sleep(0.3)
    process.send_signal(signal.SIGINT)
    # The timeout only keeps a broken build from hanging the suite.
    out, _ = process.communicate(timeout=300)
    assert (process.returncode, out) == (0, "interrupted\n")
