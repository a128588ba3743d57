"""Joint fits of utterances: fit_utterance(joint=True) against
curvoro-batch --joint on the same directories, file for file and row for
row, with and without a penalty."""

import csv
import subprocess

import numpy as np
import pytest

import curvoro
from conftest import BATCH, WRAPPER, writerun
from test_chain import corpus


@pytest.mark.parametrize("penalty", [0.0, 0.2])
def test_fits_jointly_as_curvoro_batch_does(penalty, rng, tmp_path):
    # Short utterances, so that the joint search stays quick.
    utterances = [syllables[:4] for syllables in corpus(rng)[:5]]
    directories = []
    for u, syllables in enumerate(utterances):
        for s, (times, values) in enumerate(syllables):
            voiced = ~np.isnan(values)
            directories.append(writerun(tmp_path / f"utt{u}" / f"{s:04d}", times[voiced], values[voiced]))
    command = WRAPPER + [BATCH, "--joint", "-j", "3", "--penalty", str(penalty)]
    done = subprocess.run(command + [f"{d}/" for d in directories], capture_output=True, text=True)
    assert done.returncode == 1, done.stderr
    rows = list(csv.DictReader(done.stdout.splitlines(), delimiter="\t", quoting=csv.QUOTE_NONE))
    assert len(rows) == len(directories)

    results = []
    for syllables in utterances:
        results += curvoro.fit_utterance(syllables, unvoiced="drop", joint=True, penalty=penalty)
    for directory, row, result in zip(directories, rows, results):
        assert (row["status"], row["chain"], row["restart"]) == (result.status, result.chain, result.restart)
        if result.ok:
            assert result.output_text() == (directory / "joint-output").read_text(), directory
            assert row["startlevel"] == "%f" % result.start[0]
            assert not (directory / "chain-output").exists()


def test_joint_targets_never_fit_worse_than_the_chained_ones(rng):
    for syllables in [s[:5] for s in corpus(rng)[5:8]]:
        chained = curvoro.fit_utterance(syllables, unvoiced="drop")
        joint = curvoro.fit_utterance(syllables, unvoiced="drop", joint=True)
        assert [r.ok for r in chained] == [r.ok for r in joint]
        total = lambda results: sum(float(np.float32(r.rmse)) ** 2 * r.samplecount for r in results if r.ok)
        assert total(joint) <= total(chained) * (1 + 1e-5)


def test_a_penalty_needs_joint_and_a_number_of_at_least_0(rng):
    syllables = corpus(rng)[0][:2]
    with pytest.raises(TypeError):
        curvoro.fit_utterance(syllables, penalty=1.0)
    with pytest.raises(ValueError):
        curvoro.fit_utterance(syllables, joint=True, penalty=-1.0)
    with pytest.raises(TypeError):
        curvoro.fit_utterance(syllables, joint=True, penalty="1")
