"""Utterances: fit_utterance against curvoro-batch --chain on the same
directories, file for file and row for row."""

import csv
import subprocess

import numpy as np
import pytest

import curvoro
from conftest import BATCH, WRAPPER, contour, writerun


def utterance(rng, syllables):
    """Syllables one after another in time, now and then after a pause."""
    pieces = []
    end = float(rng.uniform(0, 1))
    for k in range(syllables):
        times, values = contour(rng, int(rng.integers(8, 40)))
        pause = 0.3 if rng.random() < 0.25 else 0.01
        times = (times - times[0] + np.float32(end + pause)).astype(np.float32)
        pieces.append((times, values))
        end = float(times[-1])
    return pieces


def corpus(rng):
    """Utterances of syllables in time order but for a few: one syllable
    of two samples (it fails), one whose last two times are equal (its
    final state is not finite), one listed before the syllable it follows
    in time, and one with unvoiced frames."""
    utterances = [utterance(rng, int(rng.integers(3, 8))) for _ in range(8)]
    times, values = utterances[1][1]
    utterances[1][1] = (times[:2], values[:2])
    times, values = utterances[2][0]
    times = times.copy()
    times[-1] = times[-2]
    utterances[2][0] = (times, values)
    # Unvoiced frames: the module drops them, the directory never had them.
    times, values = utterances[3][2]
    values = values.copy()
    values[[0, 5]] = np.nan
    utterances[3][2] = (times, values)
    utterances[4][0], utterances[4][1] = utterances[4][1], utterances[4][0]
    return utterances


# Neither route given a limit: both take the one default.
DEFAULT = "default"


@pytest.mark.parametrize("max_gap", [None, 0.05, DEFAULT])
def test_chains_as_curvoro_batch_does(max_gap, rng, tmp_path):
    utterances = corpus(rng)
    directories = []
    for u, syllables in enumerate(utterances):
        for s, (times, values) in enumerate(syllables):
            voiced = ~np.isnan(values)
            directories.append(writerun(tmp_path / f"utt{u}" / f"{s:04d}", times[voiced], values[voiced]))
    limit = [] if max_gap == DEFAULT else ["--max-gap", "none" if max_gap is None else str(max_gap)]
    command = WRAPPER + [BATCH, "--chain", "-j", "3"] + limit
    done = subprocess.run(command + [f"{d}/" for d in directories], capture_output=True, text=True)
    assert done.returncode == 1, done.stderr
    rows = list(csv.DictReader(done.stdout.splitlines(), delimiter="\t", quoting=csv.QUOTE_NONE))
    assert len(rows) == len(directories)

    results = []
    for syllables in utterances:
        given = {} if max_gap == DEFAULT else {"max_gap": max_gap}
        results += curvoro.fit_utterance(syllables, unvoiced="drop", **given)
    kinds = set()
    for directory, row, result in zip(directories, rows, results):
        assert row["dir"] == f"{directory}/"
        assert (row["status"], row["chain"], row["restart"]) == (result.status, result.chain, result.restart)
        kinds.add((result.chain, result.restart))
        if result.ok:
            # The chained result beside the directory's own, which stays.
            assert result.output_text() == (directory / "chain-output").read_text(), directory
            assert curvoro.fit_run(directory, prefix="chain-").output_text() == result.output_text()
    expected = {("own", ""), ("carried", ""), ("restarted", "failed"), ("restarted", "nonfinite"),
                ("restarted", "backward")}
    if max_gap is not None:
        expected.add(("restarted", "gap"))
    assert kinds == expected


def test_a_carried_state_is_the_text_of_the_result_file_read_back(rng):
    first, second = utterance(rng, 2)
    before, after = curvoro.fit_utterance([first, second])
    line2 = before.output_text().splitlines()[1].split()
    assert after.chain == "carried"
    assert after.start == tuple(float(np.float32(x)) for x in line2)
    # The first syllable starts from its own first value at rest, or from the
    # start given.
    assert before.start == (float(first[1][0]), 0.0, 0.0)
    given = curvoro.fit_utterance([first, second], start=(200, 1, 2))
    assert given[0].start == (200.0, 1.0, 2.0) and given[0].chain == "own"


def test_a_refused_syllable_fails_and_the_next_restarts(rng):
    first, second, third = utterance(rng, 3)
    values = second[1].copy()
    values[3] = 0
    results = curvoro.fit_utterance([first, (second[0], values), third])
    assert [r.ok for r in results] == [True, False, True]
    assert results[1].status.startswith("1 unvoiced frame")
    assert (results[2].chain, results[2].restart) == ("restarted", "failed")
    assert results[2].start == (float(third[1][0]), 0.0, 0.0)


def fingerprint(result):
    return (result.status, result.chain, result.restart, result.start,
            result.output_text() if result.ok else None)


@pytest.mark.parametrize("max_gap", [None, 0.05, DEFAULT])
def test_fit_many_chains_utterances_as_fit_utterance_does(max_gap, rng):
    utterances = corpus(rng)
    given = {} if max_gap == DEFAULT else {"max_gap": max_gap}
    expected = [fingerprint(r) for syllables in utterances
                for r in curvoro.fit_utterance(syllables, unvoiced="drop", **given)]
    pairs = [pair for syllables in utterances for pair in syllables]
    bounds = np.cumsum([0] + [len(syllables) for syllables in utterances])
    times = np.concatenate([t for t, _ in pairs])
    values = np.concatenate([v for _, v in pairs])
    offsets = np.cumsum([0] + [len(t) for t, _ in pairs])
    for threads in (1, 3, 8):
        many = curvoro.fit_many(pairs, utterances=bounds, threads=threads, unvoiced="drop", **given)
        assert [fingerprint(r) for r in many] == expected, threads
        columns = curvoro.fit_many(times=times, values=values, offsets=offsets, utterances=bounds,
                                   threads=threads, unvoiced="drop", **given)
        assert [fingerprint(r) for r in columns] == expected, threads
    # Without utterances every contour is fitted alone, not chained.
    assert all(r.chain is None for r in curvoro.fit_many(pairs[:5], unvoiced="drop"))


@pytest.mark.parametrize("bounds,message", [
    ([0, 2], r"run from 0 to the number of contours \(3\)"),
    ([1, 3], r"run from 0 to the number of contours \(3\)"),
    ([0, 2, 1, 3], r"utterances must rise; utterances\[1\] and utterances\[2\] do not"),
    ([], "at least one integer"),
    ([[0, 3]], "at least one integer"),
])
def test_bad_utterances_are_refused(bounds, message, rng):
    pairs = utterance(rng, 3)
    with pytest.raises(ValueError, match=message):
        curvoro.fit_many(pairs, utterances=bounds)


def test_utterances_are_integers(rng):
    pairs = utterance(rng, 3)
    with pytest.raises(TypeError, match="^utterances must be integers .*, not floats$"):
        curvoro.fit_many(pairs, utterances=[0.0, 3.0])
