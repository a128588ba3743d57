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
        # Contours at random times: no gap limit, so that some carry.
        chained = ["--chain", "--max-gap", "none"]
        done = subprocess.run(WRAPPER + [BATCH] + (chained if chain else []) + directories, stdout=out)
    assert done.returncode == 1
    results = curvoro.fit_utterance(pairs, max_gap=None) if chain else curvoro.fit_many(pairs)
    return table, directories, results


def test_read_table_is_the_readmes_reader(rng, tmp_path):
    table, _, _ = fittedcorpus(rng, tmp_path, chain=False)
    scope = {"fitsfile": str(table)}
    exec(open(SOURCE / "docs" / "readers" / "read_fits_pandas.py").read(), scope)
    pd.testing.assert_frame_equal(curvoro.read_table(table), scope["fits"])


def test_read_table_reads_as_every_tool_reads_a_table(rng, tmp_path):
    # The same table written on Windows, with a byte-order mark, CRLF and a
    # blank last line: the same frame.
    table, _, _ = fittedcorpus(rng, tmp_path, chain=False)
    windows = tmp_path / "windows.tsv"
    windows.write_bytes(b"\xef\xbb\xbf" + table.read_bytes().replace(b"\n", b"\r\n") + b"\r\n")
    pd.testing.assert_frame_equal(curvoro.read_table(windows), curvoro.read_table(table))
    # A row wider than the header is refused with its line, never read as a
    # shifted row (pandas alone takes its first field for an index).
    lines = table.read_bytes().split(b"\n")
    lines[3] += b"\textra"
    wide = tmp_path / "wide.tsv"
    wide.write_bytes(b"\n".join(lines))
    with pytest.raises(ValueError, match=r"wide\.tsv: line 4 has more fields than the header"):
        curvoro.read_table(wide)
    long = tmp_path / "long.tsv"
    long.write_bytes(lines[0] + b"\n" + b"x" * (1 << 20) + b"y\n")
    with pytest.raises(ValueError, match=r"line 2 is longer than 1048576 bytes"):
        curvoro.read_table(long)
    # A read that fails is an error naming the file, never a short table.
    with pytest.raises(IsADirectoryError) as refused:
        curvoro.read_table(tmp_path)
    assert refused.value.filename == str(tmp_path)
    with pytest.raises(FileNotFoundError):
        curvoro.read_table(tmp_path / "missing.tsv")


@pytest.mark.parametrize("chain", [False, True], ids=["plain", "chained"])
def test_fits_frame_has_the_tables_columns_types_and_numbers(chain, rng, tmp_path):
    table, directories, results = fittedcorpus(rng, tmp_path, chain)
    read = curvoro.read_table(table)
    made = curvoro.fits_frame(results, names=directories)
    assert list(made.columns) == list(read.columns)
    assert len(made.columns) == (17 if chain else 11)
    numbers = [c for c in made.columns if c not in ("dir", "status", "samplecount", "chain", "restart")]
    for column in made.columns:
        assert made[column].dtype == read[column].dtype, column
        if column in numbers:
            # The fits' own floats, printed as the table prints them.
            def printed(series):
                return ["" if pd.isna(x) else "%f" % x for x in series]
            assert printed(made[column]) == printed(read[column]), column
        else:
            pd.testing.assert_series_equal(made[column], read[column], check_names=True)
    if chain:
        kinds = set(zip(made.chain, made.restart.astype(object).where(made.restart.notna(), "")))
        assert {("carried", ""), ("restarted", "failed"), ("restarted", "backward")} <= kinds
        for i in made.index[(made.chain == "carried") & (made.status == "ok")]:
            assert "%f" % made.startlevel[i] == "%f" % made.level[i - 1]


def test_fits_frame_names_default_to_positions_and_must_match(rng):
    results = curvoro.fit_many([contour(rng) for _ in range(3)])
    assert list(curvoro.fits_frame(results).dir) == ["0", "1", "2"]
    with pytest.raises(ValueError, match="differ in number"):
        curvoro.fits_frame(results, names=["a"])
