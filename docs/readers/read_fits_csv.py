# Reads a table written by curvoro-batch with Python's standard library
# alone into `fits`, a list of dicts: text columns as text, number columns
# as floats (samplecount an int), None where a fit failed.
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
