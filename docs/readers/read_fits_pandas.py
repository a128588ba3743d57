# Reads a table written by curvoro-batch into the pandas DataFrame `fits`:
# one row per directory, `status` a category ("ok" or why the fit failed),
# every number column a float (samplecount a nullable integer), NaN or <NA>
# where a fit failed; with --chain, chain and restart categories and the
# start state and jump floats (with --joint chainrmse too). Names are taken
# as they stand (a directory called "NA" stays "NA"). Slope, height, level,
# velocity, acceleration and rmse (and the chained start's level, velocity,
# acceleration, jump and chainrmse) are in the unit itself: the stored
# number over the `scale` column (1 for Hz, 10 for semitones stored as
# tenths), in the unit the `unit` category names (Hz or st, re `reference`
# Hz; NaN where the data names none, and its numbers stand as they are);
# rate and correlation never scale. The table file itself holds what
# curvoro wrote. A table written before curvoro-batch wrote the unit's
# columns has a scale column only when its list carried a manifest's.
#
#   exec(open("read_fits_pandas.py").read())      # reads fits.tsv
#   ok = fits[fits.status == "ok"]
#   print(ok.slope.describe())
import csv

import pandas as pd

fitsfile = globals().get("fitsfile", "fits.tsv")
numbers = ["slope", "height", "rate", "level", "velocity", "acceleration", "rmse", "correlation"]
chained = ["startlevel", "startvelocity", "startacceleration", "jump"]
morenumbers = ["chainrmse", "scale", "reference"]
fits = pd.read_csv(
    fitsfile,
    sep="\t",
    quoting=csv.QUOTE_NONE,
    keep_default_na=False,
    na_values={**{column: ["", "nan", "-nan"] for column in numbers + chained + morenumbers},
               "samplecount": [""], "restart": [""], "unit": [""]},
    dtype={"dir": str, "status": "category", **{column: float for column in numbers}, "samplecount": "Int64"},
)
for column in [c for c in chained + morenumbers if c in fits]:
    fits[column] = pd.to_numeric(fits[column], errors="coerce").astype(float)
for column in [c for c in ("chain", "restart", "unit") if c in fits]:
    fits[column] = fits[column].astype("category")


def inunit(stored, scale):
    """A stored value in its unit."""
    return stored / scale


scaled = ["slope", "height", "level", "velocity", "acceleration", "rmse",
          "startlevel", "startvelocity", "startacceleration", "jump", "chainrmse"]
if "scale" in fits and fits.scale.dtype.kind in "fi":
    for column in [c for c in scaled if c in fits]:
        fits[column] = inunit(pd.to_numeric(fits[column], errors="coerce"), fits.scale)
