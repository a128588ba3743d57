"""Every route that chains, on the same utterances: curvoro-batch --chain
from an extraction's manifest and from a --columns list without the
manifest's columns, curvoro-learn's chained fits, and the module's
fit_utterance and fit_many. Each leaves its defaults alone (the restart
limit, the ranges for the data's unit) and all give the same starts,
restarts, carried states and targets, in Hz and in tenths of semitones."""

import csv
import os
import subprocess

import numpy as np
import pytest

import curvoro
from conftest import BATCH, WRAPPER, contour, writerun

CHAINEDFITS = os.environ.get("CURVORO_CHAINEDFITS", "")


def syllable(rng, start, count=30):
    """A contour of `count` frames at 10 ms from `start` seconds, its times
    the floats of their two-decimal texts, as an extraction writes them."""
    _, values = contour(rng, count)
    times = np.array(["%.2f" % (start + 0.01 * i) for i in range(count)], dtype=np.float32)
    return times, values


def utterances(rng):
    """Utterances whose syllables start in every way: pauses of exactly the
    limit (0.03 s) and less, which carry; a pause of 0.3 s (gap); a
    syllable of two frames, which fails (failed); one whose last two times
    are equal, which ends in a state that is not finite (nonfinite); one
    listed before the syllable it follows (backward). The first utterance
    again 3,000 s later, as a later part of a long recording."""
    def after(start, pauses):
        syllables = []
        for pause in pauses:
            syllables.append(syllable(rng, start))
            start += 0.29 + pause
        return syllables

    first = after(0.5, [0.03, 0.01, 0.3, 0.03, 0.02])
    second = after(1.0, [0.02, 0.02, 0.02, 0.03, 0.01])
    second[1] = (second[1][0][:2], second[1][1][:2])
    times = second[3][0].copy()
    times[-1] = times[-2]
    second[3] = (times, second[3][1])
    third = after(2.0, [0.01, 0.01, 0.01])
    third[0], third[1] = third[1], third[0]
    late = [(times + np.float32(3000), values) for times, values in after(0.5, [0.03, 0.01, 0.3, 0.03, 0.02])]
    return [first, second, third, late]


def semitones(values, scale):
    return (12 * np.log2(values / 100) * scale).astype(np.float32)


def table(text):
    return list(csv.DictReader(text.splitlines(), delimiter="\t", quoting=csv.QUOTE_NONE))


def printed(value):
    return "" if value is None else "%f" % value


def fromrow(row):
    """What a route says of one syllable: its status, start and restart,
    and for a fit its target and the state it started from."""
    numbers = ("slope", "height", "rate", "startlevel", "startvelocity", "startacceleration")
    return (row["chain"], row["restart"]) + tuple(row[n] for n in numbers)


def fromresult(result):
    start = result.start if result.ok else (None, None, None)
    numbers = (result.slope, result.height, result.rate) + tuple(start)
    return (result.chain, result.restart) + tuple(printed(n) for n in numbers)


@pytest.mark.parametrize("unit,scale", [("Hz", 1), ("st", 10)])
def test_every_route_chains_alike(unit, scale, rng, tmp_path):
    if not CHAINEDFITS:
        pytest.fail("CURVORO_CHAINEDFITS is not set")
    spoken = utterances(rng)
    if unit == "st":
        spoken = [[(times, semitones(values, scale)) for times, values in u] for u in spoken]
    # The run directories as an extraction lays them, with the ranges it
    # sets for the unit.
    ranges = {name: curvoro.recommended_ranges(unit, scale)[name] for name in ("slope", "offset", "rate")}
    manifest = ["dir\tfile\tinterval\tlabel\tstart\tend\tunit\tscale\treference\tfloor\tceiling"]
    plain = ["dir\tlabel"]
    directories = []
    for u, syllables in enumerate(spoken):
        for k, (times, values) in enumerate(syllables):
            directory = f"{writerun(tmp_path / f'recording{u}' / f'{k + 1:04d}_ma', times, values, **ranges)}/"
            directories.append(directory)
            start, end = "%.3f" % times[0], "%.3f" % (times[-1] + np.float32(0.01))
            manifest.append(f"{directory}\trecording{u}.wav\t{k + 1}\tma\t{start}\t{end}\t{unit.lower()}\t"
                            f"{scale}\t{'100' if unit == 'st' else ''}\t75\t600")
            plain.append(f"{directory}\tma")
    (tmp_path / "runs.tsv").write_text("\n".join(manifest) + "\n")

    routes = {}
    for name, lines in (("manifest", manifest), ("columns", plain)):
        done = subprocess.run(WRAPPER + [BATCH, "--chain", "--columns", "-j", "3"], input="\n".join(lines) + "\n",
                              capture_output=True, text=True)
        assert done.returncode == 1, done.stderr
        assert done.stderr.endswith("gap limit 0.03 s)\n"), done.stderr
        rows = table(done.stdout)
        assert [row["dir"] for row in rows] == directories
        routes[name] = [fromrow(row) for row in rows]
        statuses = [row["status"] for row in rows]
    done = subprocess.run(WRAPPER + [CHAINEDFITS, str(tmp_path / "runs.tsv")], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    rows = table(done.stdout)
    assert [row["dir"] for row in rows] == directories
    routes["curvoro-learn"] = [fromrow(row) for row in rows]

    told = {"unit": unit, "scale": scale, "unvoiced_values": ()}
    results = [r for syllables in spoken for r in curvoro.fit_utterance(syllables, **told)]
    assert [r.status for r in results] == statuses
    routes["fit_utterance"] = [fromresult(r) for r in results]
    pairs = [pair for syllables in spoken for pair in syllables]
    bounds = np.cumsum([0] + [len(syllables) for syllables in spoken])
    for threads in (1, 4):
        many = curvoro.fit_many(pairs, utterances=bounds, threads=threads, **told)
        routes[f"fit_many -j {threads}"] = [fromresult(r) for r in many]

    expected = routes.pop("manifest")
    for name, got in routes.items():
        assert got == expected, name
    kinds = [(chain, restart) for chain, restart, *_ in expected]
    assert set(kinds) == {("own", ""), ("carried", ""), ("restarted", "gap"), ("restarted", "failed"),
                          ("restarted", "nonfinite"), ("restarted", "backward")}
    # A pause of exactly the limit carries, early in the recording and late.
    assert kinds[1] == kinds[-4] == ("carried", "")
    assert kinds[:5] == kinds[-5:]
