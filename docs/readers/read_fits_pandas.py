# Reads a table written by curvoro-batch into the pandas DataFrame `fits`:
# one row per directory, `status` a category ("ok" or why the fit failed),
# every number column a float (samplecount a nullable integer), NaN or <NA>
# where a fit failed. Names are taken as they stand (a directory called
# "NA" stays "NA").
#
#   exec(open("read_fits_pandas.py").read())      # reads fits.tsv
#   ok = fits[fits.status == "ok"]
#   print(ok.slope.describe())
import csv

import pandas as pd

fitsfile = globals().get("fitsfile", "fits.tsv")
numbers = ["slope", "height", "rate", "level", "velocity", "acceleration", "rmse", "correlation"]
fits = pd.read_csv(
    fitsfile,
    sep="\t",
    quoting=csv.QUOTE_NONE,
    keep_default_na=False,
    na_values={**{column: ["", "nan", "-nan"] for column in numbers}, "samplecount": [""]},
    dtype={"dir": str, "status": "category", **{column: float for column in numbers}, "samplecount": "Int64"},
)
