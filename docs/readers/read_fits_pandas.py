# Reads a table written by curvoro-batch into the pandas DataFrame `fits`:
# one row per directory, `status` a category ("ok" or why the fit failed),
# every number column a float (samplecount a nullable integer), NaN or <NA>
# where a fit failed; with --chain, chain and restart categories and the
# start state and jump floats. Names are taken as they stand (a directory
# called "NA" stays "NA"). With a `scale` column (curvoro-extract's manifest
# has one: 1 for Hz, 10 for semitones stored as tenths), slope, height,
# level, velocity, acceleration and rmse (and the chained start's level,
# velocity, acceleration and jump) are in the unit itself, st or Hz as the
# `unit` column says; rate and correlation never scale. The table file
# itself holds what curvoro wrote.
#
#   exec(open("read_fits_pandas.py").read())      # reads fits.tsv
#   ok = fits[fits.status == "ok"]
#   print(ok.slope.describe())
import csv

import pandas as pd

fitsfile = globals().get("fitsfile", "fits.tsv")
numbers = ["slope", "height", "rate", "level", "velocity", "acceleration", "rmse", "correlation"]
chained = ["startlevel", "startvelocity", "startacceleration", "jump"]
fits = pd.read_csv(
    fitsfile,
    sep="\t",
    quoting=csv.QUOTE_NONE,
    keep_default_na=False,
    na_values={**{column: ["", "nan", "-nan"] for column in numbers + chained}, "samplecount": [""], "restart": [""]},
    dtype={"dir": str, "status": "category", **{column: float for column in numbers}, "samplecount": "Int64"},
)
if "chain" in fits:
    for column in chained:
        fits[column] = fits[column].astype(float)
    fits["chain"] = fits["chain"].astype("category")
    fits["restart"] = fits["restart"].astype("category")


def inunit(stored, scale):
    """A stored value in its unit."""
    return stored / scale


scaled = ["slope", "height", "level", "velocity", "acceleration", "rmse",
          "startlevel", "startvelocity", "startacceleration", "jump"]
if "scale" in fits and fits.scale.dtype.kind in "fi":
    for column in [c for c in scaled if c in fits]:
        fits[column] = inunit(pd.to_numeric(fits[column], errors="coerce"), fits.scale)
