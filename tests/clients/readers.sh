#!/bin/bash
# readers.sh BUILD EXAMPLES READERS
# The table's real readers: a table of curvoro-batch (the bundled examples,
# a generated corpus, failing directories, odd names) read with the
# README's snippets in R, in Python with pandas and with Python's csv
# module. Each must give one row per directory, the status as a factor (a
# category), every number column numeric, and NA exactly in the number
# columns of the failed rows; values in their unit by the table's scale
# column, whether the data or a manifest names the unit.
# Then the long table of curvoro-samples drawn per tone with ggplot2 (its
# mean against planted curves, its values and axis in a manifest's unit,
# Vietnamese tone names whole in the PDF's text), and the slope modelled by
# tone with lme4, with the snippets the documents quote.
set -euo pipefail
build=$(cd "$1" && pwd)
examples=$(cd "$2" && pwd)
readers=$(cd "$3" && pwd)
. "$(dirname "$0")/../support/needs.sh"
needs r-base-core Rscript
needs poppler-utils pdftotext
[ -f /usr/share/fonts/truetype/noto/NotoSans-Regular.ttf ] ||
  skiporfail "no Noto Sans for the R figure (Debian package fonts-noto-core)"
for package in ggplot2 lme4; do
  Rscript -e "library($package)" >/dev/null 2>&1 || skiporfail "R has no $package (Debian package r-cran-$package)"
done
python=
for candidate in /usr/bin/python3 python3; do
  if "$candidate" -c 'import pandas' >/dev/null 2>&1; then python=$candidate; break; fi
done
[ -n "$python" ] || skiporfail "no python3 with pandas (Debian package python3-pandas)"

work=$(mktemp -d /tmp/curvoro-readers-XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp -r "$examples/rising" "$examples/falling" .
awk 'BEGIN {
  srand(3);
  for (k = 0; k < 40; k++) {
    dir = sprintf("corpus/s%02d", k);
    system("mkdir -p " dir);
    printf "-300 300\n-20 20\n10 60 0\n190 0 0\n" > (dir "/config");
    close(dir "/config");
    data = dir "/data";
    printf "h\nh\nh\nh\nh\nh\n25\n" > data;
    for (i = 0; i < 25; i++)
      printf "%d s V %.2f %s\n", i + 1, i * 0.01, k % 9 == 4 && i == 3 ? "nan" : sprintf("%.2f", 190 + 80 * i * 0.01 + rand()) > data;
    close(data);
  }
}'
# A flat contour (correlation nan), a directory named NA, one with a quote
# and a hash in its name, and one without a config.
mkdir -p flat NA 'odd "name" #1' noconfig
printf -- '-10 10\n-20 20\n0 0 1\n180 0 0\n' | tee flat/config NA/config 'odd "name" #1/config' > /dev/null
printf 'h1\nh2\nh3\nh4\nh5\nh6\n3\n1 a v 0 180\n2 a v 0.01 180\n3 a v 0.02 180\n' |
  tee flat/data NA/data 'odd "name" #1/data' noconfig/data > /dev/null
{ echo rising/; echo falling/; find corpus -mindepth 1 -maxdepth 1 -printf '%p/\n' | sort
  echo flat/; echo NA/; echo 'odd "name" #1/'; echo noconfig/; } > list
rows=$(wc -l < list)
failed=$(( $(ls corpus | awk '{ k = substr($0, 2) + 0; if (k % 9 == 4) n++ } END { print n }') + 1 ))
# The same list as a table with a recording, a label and a tier column, as
# curvoro-extract-folder.praat writes one.
awk 'BEGIN { print "dir\tfile\tlabel\ttone\tstart" }
  { printf "%s\trec%d.wav\tsyl%d\tT%d\t%.2f\n", $0, NR % 6, NR, NR % 4 + 1, NR * 0.3 }' list > list.tsv
for mode in plain chained columns; do
  if [ "$mode" = columns ]; then
    "$build/curvoro-batch" --chain --columns < list.tsv > fits.tsv || [ $? -eq 1 ]
  else
    option=
    [ "$mode" = chained ] && option=--chain
    "$build/curvoro-batch" $option < list > fits.tsv || [ $? -eq 1 ]
  fi

  Rscript --vanilla - <<R
fitsfile <- "fits.tsv"
source("$readers/read-fits.R")
stopifnot(nrow(fits) == $rows)
stopifnot(is.factor(fits\$status), "ok" %in% levels(fits\$status))
stopifnot(sum(fits\$status != "ok") == $failed)
for (column in c(numbers, "samplecount")) {
  stopifnot(is.numeric(fits[[column]]))
  bad <- fits\$status != "ok"
  stopifnot(all(is.na(fits[[column]][bad]) & !is.nan(fits[[column]][bad])))
  stopifnot(!any(is.na(fits[[column]][!bad]) & !is.nan(fits[[column]][!bad])))
}
stopifnot(is.nan(fits\$correlation[fits\$dir == "flat/"]))
stopifnot(fits\$dir[$rows - 2] == "NA/", fits\$dir[$rows - 1] == "odd \"name\" #1/")
if ("$mode" != "plain") {
  stopifnot(is.factor(fits\$chain), !any(is.na(fits\$chain)), is.factor(fits\$restart))
  stopifnot(all(is.na(fits\$restart) == (fits\$chain != "restarted")))
  for (column in chained) stopifnot(is.numeric(fits[[column]]), all(is.na(fits[[column]]) == bad))
}
if ("$mode" == "columns") {
  stopifnot(is.factor(fits\$tone), nlevels(fits\$tone) == 4, is.factor(fits\$label), is.numeric(fits\$start))
  source("$readers/slope-by-tone.R")
  stopifnot(identical(rownames(coef(summary(slopes))), c("(Intercept)", "toneT2", "toneT3", "toneT4")))
  stopifnot(ngrps(slopes)[["file"]] == 6, nobs(slopes) == sum(fits\$status == "ok"))
}
cat("R: ", nrow(fits), " rows, ", sum(fits\$status != "ok"), " failed\n", sep = "")
R

  "$python" - <<PY
import math
fitsfile = "fits.tsv"
exec(open("$readers/read_fits_pandas.py").read())
assert len(fits) == $rows, len(fits)
assert str(fits.status.dtype) == "category" and "ok" in fits.status.cat.categories
bad = fits.status != "ok"
assert bad.sum() == $failed, bad.sum()
for column in numbers + ["samplecount"]:
    assert fits[column].dtype.kind in "fi" or str(fits[column].dtype) == "Int64", (column, fits[column].dtype)
    assert fits[column][bad].isna().all(), column
assert fits.slope[~bad].notna().all()
assert math.isnan(fits.correlation[fits.dir == "flat/"].iloc[0])
assert list(fits.dir[-3:-1]) == ["NA/", 'odd "name" #1/'], list(fits.dir[-3:])
if "$mode" != "plain":
    assert str(fits.chain.dtype) == "category" and str(fits.restart.dtype) == "category"
    for column in chained:
        assert fits[column].dtype.kind == "f" and (fits[column].isna() == bad).all(), column
print("pandas:", len(fits), "rows,", int(bad.sum()), "failed")

exec(open("$readers/read_fits_csv.py").read())
assert len(fits) == $rows
failedrows = [row for row in fits if row["status"] != "ok"]
assert len(failedrows) == $failed
for row in fits:
    for column in numbers + ["samplecount"]:
        value = row[column]
        if row["status"] == "ok":
            assert isinstance(value, (float, int)), (column, value)
        else:
            assert value is None, (column, value)
assert fits[-3]["dir"] == "NA/" and fits[-2]["dir"] == 'odd "name" #1/'
print("csv:", len(fits), "rows,", len(failedrows), "failed")
PY
done

# The long table of the last (chained, with columns) table, and the
# README's ggplot2 overlay of it per tone. The directory without a config
# is named and left out.
status=0
"$build/curvoro-samples" fits.tsv > samples.tsv 2> samples.err || status=$?
[ "$status" -eq 1 ] && [ "$(cat samples.err)" = "curvoro-samples: noconfig/: directory is gone" ] ||
  { echo "curvoro-samples: status $status: $(cat samples.err)"; exit 1; }
Rscript --vanilla - <<R
samplesfile <- "samples.tsv"
source("$readers/plot-tones.R")
dirs <- Filter(function(d) file.exists(file.path(d, "config")), readLines("list"))
stopifnot(nrow(samples) == sum(sapply(dirs, function(d) as.integer(readLines(file.path(d, "data"))[7]))))
stopifnot(is.factor(samples\$tone), nlevels(samples\$tone) == 4, all(samples\$flag == ifelse(samples\$dir %in% c("flat/", "NA/", "odd \\"name\\" #1/"), "v", "V")))
stopifnot(all(abs(samples\$normtime[!is.na(samples\$normtime)] - 0.5) <= 0.5))
stopifnot(file.size("tones.pdf") > 1000, identical(readBin("tones.pdf", "raw", 4), charToRaw("%PDF")))
built <- ggplot_build(figure)
stopifnot(length(unique(built\$data[[3]]\$PANEL)) == 4, figure\$labels\$y == "f0")
cat("ggplot2: ", nrow(samples), " samples, ", nlevels(samples\$tone), " panels\n", sep = "")
R

# The figure's mean against planted curves: per tone, a line from 0 to 10
# sampled at three points and a constant 20 at five, stored as tenths of a
# semitone. Their mean at every fixed point of normalised time is 5 t + 10
# st; a mean per distinct sample time would give 20 at 0.25 and 0.75.
{ printf 'dir\tstatus\ttone\tunit\tscale\treference\ttime\tnormtime\tobserved\tfitted\tflag\n'
  for tone in A B; do
    for point in 0:0 0.5:50 1:100; do
      printf 'line%s/\tok\t%s\tst\t10\t100.00\t%s\t%s\t1\t%s\tV\n' $tone $tone ${point%:*} ${point%:*} ${point#*:}
    done
    for t in 0 0.25 0.5 0.75 1; do printf 'flat%s/\tok\t%s\tst\t10\t100.00\t%s\t%s\t1\t200\tV\n' $tone $tone $t $t; done
  done
  printf 'gone/\tdirectory is gone\tA\tst\t10\t100.00\t0\t0\t1\t\tV\n'; } > planted.tsv
Rscript --vanilla - <<R
samplesfile <- "planted.tsv"
source("$readers/plot-tones.R")
mean <- ggplot_build(figure)\$data[[3]]
stopifnot(nrow(mean) == 2 * 21, all(table(mean\$PANEL) == 21))
stopifnot(isTRUE(all.equal(mean\$x, rep(seq(0, 1, by = 0.05), 2))), isTRUE(all.equal(mean\$y, 5 * mean\$x + 10)))
stopifnot(figure\$labels\$y == "f0 (st re 100 Hz)", max(fitted\$fitted) == 20, max(fitted\$observed) == 0.1)
cat("ggplot2: the mean at fixed points of normalised time, in st\n")
R

# A manifest's unit, scale and reference carried into the long table, and
# Vietnamese tone names: values in their unit, the axis named by it, the
# names whole in the PDF's text (Praat's tiers are in any script).
awk 'BEGIN { split("ngang huyền sắc hỏi", names, " "); print "dir\ttone\tunit\tscale\treference" }
  { printf "%s\t%s\tst\t10\t95.59\n", $0, names[NR % 4 + 1] }' list > vi.tsv
"$build/curvoro-batch" --columns < vi.tsv > vifits.tsv || [ $? -eq 1 ]
"$build/curvoro-samples" vifits.tsv > visamples.tsv 2> /dev/null || [ $? -eq 1 ]
Rscript --vanilla - <<R
samplesfile <- "visamples.tsv"
source("$readers/plot-tones.R")
stored <- subset(read.delim("visamples.tsv", quote = "", na.strings = "", check.names = FALSE,
                            colClasses = c(dir = "character")), status == "ok")
stopifnot(identical(fitted\$observed, stored\$observed / 10), identical(fitted\$fitted, stored\$fitted / 10))
stopifnot(figure\$labels\$y == "f0 (st re 95.59 Hz)", nlevels(samples\$tone) == 4)
R
pdffonts tones.pdf | grep -q NotoSans-Regular || { echo "tones.pdf is not drawn in Noto Sans"; pdffonts tones.pdf; exit 1; }
pdftotext tones.pdf - > tones.txt
for name in ngang huyền sắc hỏi "f0 (st re 95.59 Hz)"; do
  grep -qF "$name" tones.txt || { echo "tones.pdf lacks '$name': $(tr '\n' ' ' < tones.txt)"; exit 1; }
done
echo "ggplot2: values in st, Vietnamese names kept in the PDF"

# A table whose manifest says the unit: every reader gives slope, height,
# level, velocity, acceleration and rmse in the unit (the stored number over
# the scale), rate and correlation as stored.
awk 'BEGIN { print "dir\tunit\tscale" } { printf "%s\t%s\t%d\n", $0, NR % 2 ? "st" : "Hz", NR % 2 ? 10 : 1 }' list > units.tsv
"$build/curvoro-batch" --columns < units.tsv > fits.tsv || [ $? -eq 1 ]
Rscript --vanilla - <<R
raw <- read.delim("fits.tsv", quote = "", na.strings = "", check.names = FALSE, colClasses = c(dir = "character"))
fitsfile <- "fits.tsv"
source("$readers/read-fits.R")
stopifnot(nrow(fits) == $rows, is.numeric(fits\$scale), is.factor(fits\$unit))
for (column in c("slope", "height", "level", "velocity", "acceleration", "rmse"))
  stopifnot(identical(fits[[column]], as.numeric(raw[[column]]) / raw\$scale))
for (column in c("rate", "correlation")) stopifnot(identical(fits[[column]], as.numeric(raw[[column]])))
stopifnot(fits\$slope[1] * 10 == as.numeric(raw\$slope[1]))
cat("R: values in their unit\n")
R
"$python" - <<PY
import csv, math
with open("fits.tsv", newline="", encoding="utf-8") as table:
    raw = list(csv.DictReader(table, delimiter="\t", quoting=csv.QUOTE_NONE))
fitsfile = "fits.tsv"
unitcolumns = ["slope", "height", "level", "velocity", "acceleration", "rmse"]
def want(row, column):
    scale = float(row["scale"]) if column in unitcolumns else 1.0
    return None if row[column] == "" else float(row[column]) / scale
def equal(got, wanted):
    if wanted is None or math.isnan(wanted):
        return got is None or math.isnan(got)
    return got == wanted
exec(open("$readers/read_fits_pandas.py").read())
for i, row in enumerate(raw):
    for column in unitcolumns + ["rate", "correlation"]:
        assert equal(float(fits[column].iloc[i]), want(row, column)), (i, column)
print("pandas: values in their unit")
exec(open("$readers/read_fits_csv.py").read())
for got, row in zip(fits, raw):
    assert got["scale"] == float(row["scale"])
    for column in unitcolumns + ["rate", "correlation"]:
        assert equal(got[column], want(row, column)), (column, got[column], row[column])
print("csv: values in their unit")
PY

# Data that names its unit, fitted without a manifest, plain and chained:
# the table says the unit itself, and every reader gives the values in it.
mkdir -p named
for dir in corpus/s0*; do
  mkdir -p "named/${dir#corpus/}"
  cp "$dir/config" "named/${dir#corpus/}/config"
  sed '4s/.*/unit: st scale: 10 reference: 100 Hz floor: 80 Hz ceiling: 400 Hz/' "$dir/data" > "named/${dir#corpus/}/data"
done
for option in "" --chain; do
  "$build/curvoro-batch" $option named/*/ > fits.tsv || [ $? -eq 1 ]
  Rscript --vanilla - <<R
raw <- read.delim("fits.tsv", quote = "", na.strings = "", check.names = FALSE, colClasses = c(dir = "character"))
fitsfile <- "fits.tsv"
source("$readers/read-fits.R")
stopifnot(all(raw\$unit == "st"), all(raw\$scale == 10), all(raw\$reference == 100))
stopifnot(identical(levels(fits\$unit), "st"), is.numeric(fits\$reference))
for (column in c("slope", "height", "level", "velocity", "acceleration", "rmse"))
  stopifnot(identical(fits[[column]], as.numeric(raw[[column]]) / 10))
for (column in c("rate", "correlation")) stopifnot(identical(fits[[column]], as.numeric(raw[[column]])))
if ("$option" == "--chain")
  for (column in chained) stopifnot(identical(fits[[column]], as.numeric(raw[[column]]) / 10))
R
  "$python" - <<PY
import csv, math
with open("fits.tsv", newline="", encoding="utf-8") as table:
    raw = list(csv.DictReader(table, delimiter="\t", quoting=csv.QUOTE_NONE))
assert {(row["unit"], row["scale"], row["reference"]) for row in raw} == {("st", "10", "100")}
divided = ["slope", "height", "level", "velocity", "acceleration", "rmse"]
if "$option":
    divided += ["startlevel", "startvelocity", "startacceleration", "jump"]
def want(row, column):
    scale = 10.0 if column in divided else 1.0
    return None if row[column] == "" else float(row[column]) / scale
def equal(got, wanted):
    if wanted is None or math.isnan(wanted):
        return got is None or math.isnan(got)
    return got == wanted
fitsfile = "fits.tsv"
exec(open("$readers/read_fits_pandas.py").read())
assert list(fits.unit.cat.categories) == ["st"] and fits.scale.dtype.kind == "f" and (fits.reference == 100).all()
for i, row in enumerate(raw):
    for column in divided + ["rate", "correlation"]:
        assert equal(float(fits[column].iloc[i]), want(row, column)), (i, column)
exec(open("$readers/read_fits_csv.py").read())
for got, row in zip(fits, raw):
    assert got["unit"] == "st" and got["scale"] == 10.0 and got["reference"] == 100.0
    for column in divided + ["rate", "correlation"]:
        assert equal(got[column], want(row, column)), (column, got[column], row[column])
print("readers: the data's own unit, ${option:-plain}")
PY
done
