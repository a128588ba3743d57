"""Tables: read_table is the README's pandas reader; fits_frame gives the
same columns, types and printed numbers for the same fits."""

import subprocess

import numpy as np
import pandas as pd
import pytest

import curvoro
from conftest import BATCH, WRAPPER, SOURCE, contour, writerun


def fittedcorpus(rng, tmp_path, chain):
    pairs, directories = [], []
    for k in range(30):
        times, values = contour(rng, int(rng.integers(5, 40)))
        if k == 7:
            times, values = times[:2], values[:2]
        if k == 11:
            values = np.full(len(values), 170, dtype=np.float32)
        pairs.append((times, values))
        directories.append(f"{writerun(tmp_path / 'utt' / f'{k:02d}', times, values)}/")
    table = tmp_path / "fits.tsv"
    with open(table, "w") as out:
        done = subprocess.run(WRAPPER + [BATCH] + (["--chain"] if chain else []) + directories, stdout=out)
    assert done.returncode == 1
    results = curvoro.fit_utterance(pairs) if chain else curvoro.fit_many(pairs)
    return table, directories, results


def test_read_table_is_the_readmes_reader(rng, tmp_path):
    table, _, _ = fittedcorpus(rng, tmp_path, chain=False)
    scope = {"fitsfile": str(table)}
    exec(open(SOURCE / "docs" / "readers" / "read_fits_pandas.py").read(), scope)
    pd.testing.assert_frame_equal(curvoro.read_table(table), scope["fits"])


@pytest.mark.parametrize("chain", [False, True], ids=["plain", "chained"])
def test_fits_frame_has_the_tables_columns_types_and_numbers(chain, rng, tmp_path):
    table, directories, results = fittedcorpus(rng, tmp_path, chain)
    read = curvoro.read_table(table)
    made = curvoro.fits_frame(results, names=directories)
    own = list(read.columns[:11])
    assert list(made.columns[:11]) == own
    for column in own:
        assert made[column].dtype == read[column].dtype, column
    assert list(made.dir) == list(read.dir) and list(made.status) == list(read.status)
    assert made.samplecount.equals(read.samplecount)
    # The fits' own floats, printed as the table prints them.
    for column in own[2:10]:
        def printed(series):
            return ["" if pd.isna(x) else "%f" % x for x in series]
        assert printed(made[column]) == printed(read[column]), column
    if chain:
        # TO BE REPLACED with the table's chained columns: today's
        # curvoro-batch --chain has start (own, carried, restarted) only.
        kinds = read["chain"] if "chain" in read else read["start"]
        assert list(made.chain) == list(kinds)
        assert list(made.columns[11:]) == ["chain", "restart", "startlevel", "startvelocity",
                                           "startacceleration", "jump"]
        for i in made.index[made.chain == "carried"]:
            assert "%f" % made.startlevel[i] == "%f" % made.level[i - 1]
        # startlevel minus the first observed value, in float32.
        firsts = np.array([r.values[0] if len(r.values) else np.nan for r in results], dtype=np.float32)
        jumps = (made.startlevel.to_numpy(np.float32) - firsts).astype(np.float64)
        np.testing.assert_array_equal(made.jump.to_numpy(), jumps)
    else:
        assert len(made.columns) == 11


def test_fits_frame_names_default_to_positions_and_must_match(rng):
    results = curvoro.fit_many([contour(rng) for _ in range(3)])
    assert list(curvoro.fits_frame(results).dir) == ["0", "1", "2"]
    with pytest.raises(ValueError, match="differ in number"):
        curvoro.fits_frame(results, names=["a"])
