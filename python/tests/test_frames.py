"""Tables: read_table is the README's pandas reader; fits_frame gives the
same columns, types and printed numbers for the same fits."""

import subprocess

import numpy as np
import pandas as pd
import pytest

import curvoro
from conftest import BATCH, WRAPPER, SOURCE, contour, writerun


def fittedcorpus(rng, tmp_path, chain, unitline="module's"):
    pairs, directories = [], []
    for k in range(30):
        times, values = contour(rng, int(rng.integers(5, 40)))
        if k == 7:
            times, values = times[:2], values[:2]
        if k == 11:
            values = np.full(len(values), 170, dtype=np.float32)
        pairs.append((times, values))
        directory = writerun(tmp_path / 'utt' / f'{k:02d}', times, values, unitline=unitline)
        directories.append(f"{directory}/")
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


# The data's unit as the table states it, and as fits_frame is told it.
UNITS = {
    "hertz": ("unit: Hz scale: 1 floor: 70 Hz ceiling: 300 Hz", {"unit": "Hz"}),
    "unnamed": ("module's", {"unit": None}),
}


@pytest.mark.parametrize("unit", sorted(UNITS))
@pytest.mark.parametrize("chain", [False, True], ids=["plain", "chained"])
def test_fits_frame_has_the_tables_columns_types_and_numbers(chain, unit, rng, tmp_path):
    unitline, told = UNITS[unit]
    table, directories, results = fittedcorpus(rng, tmp_path, chain, unitline)
    read = curvoro.read_table(table)
    made = curvoro.fits_frame(results, names=directories, **told)
    assert list(made.columns) == list(read.columns)
    assert len(made.columns) == (20 if chain else 14)
    assert list(made.columns[-3:]) == ["unit", "scale", "reference"]
    numbers = [c for c in made.columns if c not in ("dir", "status", "samplecount", "chain", "restart", "unit")]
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


@pytest.mark.parametrize("chain", [False, True], ids=["plain", "chained"])
def test_fits_frame_gives_stored_tenths_in_semitones_as_read_table_does(chain, rng, tmp_path):
    # Values stored as tenths of a semitone: both frames divide the same
    # columns by 10, read_table the table's six-decimal text in float64,
    # fits_frame the fits' own float32 rounded as inunit rounds it.
    table, directories, results = fittedcorpus(rng, tmp_path, chain, "unit: st scale: 10 reference: 100 Hz")
    read = curvoro.read_table(table)
    made = curvoro.fits_frame(results, names=directories, unit="st", scale=10, reference=100)
    assert list(made.columns) == list(read.columns)
    for column in ("unit", "scale", "reference"):
        pd.testing.assert_series_equal(made[column], read[column])
    assert list(made.unit.cat.categories) == ["st"] and (made.scale == 10).all() and (made.reference == 100).all()
    raw = pd.read_csv(table, sep="\t", quoting=3, keep_default_na=False, dtype=str)
    scaled = ["slope", "height", "level", "velocity", "acceleration", "rmse"]
    if chain:
        scaled += ["startlevel", "startvelocity", "startacceleration"]
    plain = curvoro.fits_frame(results, names=directories)
    for column in scaled + ["rate", "correlation"] + (["jump"] if chain else []):
        divisor = 10 if column in scaled + ["jump"] else 1
        for i in made.index[made.status == "ok"]:
            # The table's text over the scale; the stored float32 over the
            # scale, rounded to float32 (the jump: a float64 over it).
            text = float(raw[column][i]) / divisor
            assert read[column][i] == text or np.isnan(read[column][i]) and np.isnan(text), (column, i)
            stored = plain[column][i]
            want = stored / divisor if column == "jump" else float(np.float32(stored / divisor))
            assert made[column][i] == want or np.isnan(made[column][i]) and np.isnan(want), (column, i)


def test_fits_frame_refuses_a_unit_it_cannot_name(rng):
    results = curvoro.fit_many([contour(rng) for _ in range(2)])
    with pytest.raises(ValueError, match="unit must be 'Hz', 'st' or None"):
        curvoro.fits_frame(results, unit="hz")
    with pytest.raises(ValueError, match="scale must be a positive finite number"):
        curvoro.fits_frame(results, scale=0)
    with pytest.raises(TypeError, match="scale must be a positive finite number"):
        curvoro.fits_frame(results, scale="10")
    with pytest.raises(ValueError, match="reference must be None"):
        curvoro.fits_frame(results, unit="st", scale=10, reference=-1)


def test_fits_frame_names_default_to_positions_and_must_match(rng):
    results = curvoro.fit_many([contour(rng) for _ in range(3)])
    assert list(curvoro.fits_frame(results).dir) == ["0", "1", "2"]
    with pytest.raises(ValueError, match="differ in number"):
        curvoro.fits_frame(results, names=["a"])
