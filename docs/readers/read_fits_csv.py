# Reads a table written by curvoro-batch with Python's standard library
# alone into `fits`, a list of dicts: text columns as text, number columns
# as floats (samplecount an int; with --chain the start state and jump too,
# with --joint chainrmse), None where a fit failed. Slope, height, level,
# velocity, acceleration and rmse (and the chained start's level, velocity,
# acceleration, jump and chainrmse) are in the unit itself: the stored
# number over the `scale` column (1 for Hz, 10 for semitones stored as
# tenths), in the unit the `unit` column names (Hz or st, re `reference`
# Hz; empty where the data names none, and its numbers stand as they are);
# rate and correlation never scale. The table file itself holds what
# curvoro wrote. A table written before curvoro-batch wrote the unit's
# columns has a scale column only when its list carried a manifest's.
#
#   exec(open("read_fits_csv.py").read())         # reads fits.tsv
#   ok = [row for row in fits if row["status"] == "ok"]
import csv

fitsfile = globals().get("fitsfile", "fits.tsv")
numbers = ["slope", "height", "rate", "level", "velocity", "acceleration", "rmse", "correlation"]
with open(fitsfile, newline="", encoding="utf-8") as table:
    fits = list(csv.DictReader(table, delimiter="\t", quoting=csv.QUOTE_NONE))
for row in fits:
    for column in numbers:
        row[column] = float(row[column]) if row[column] else None
    row["samplecount"] = int(row["samplecount"]) if row["samplecount"] else None
    for column in ("startlevel", "startvelocity", "startacceleration", "jump", "chainrmse", "scale", "reference"):
        if column in row:
            row[column] = float(row[column]) if row[column] else None


def inunit(stored, scale):
    """A stored value in its unit."""
    return stored / scale


scaled = ["slope", "height", "level", "velocity", "acceleration", "rmse",
          "startlevel", "startvelocity", "startacceleration", "jump", "chainrmse"]
for row in fits:
    if row.get("scale"):
        for column in scaled:
            if row.get(column) is not None:
                row[column] = inunit(row[column], row["scale"])
