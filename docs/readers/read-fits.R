# Reads a table written by curvoro-batch into the data frame `fits`: one row
# per directory, `status` a factor ("ok" or why the fit failed), every
# number column numeric, NA where a fit failed (and NaN where the value is
# not a number, such as the correlation of a constant contour). With
# --chain, `chain` and `restart` are factors (restart NA for no restart) and
# startlevel, startvelocity, startacceleration and jump numeric. The list's
# columns (--columns: file, label, start, end and one per TextGrid tier) are
# factors when they hold text, numeric when they hold numbers. With a `scale`
# column (curvoro-extract's manifest has one: 1 for Hz, 10 for semitones
# stored as tenths), slope, height, level, velocity, acceleration and rmse
# (and the chained start's level, velocity, acceleration and jump) are in
# the unit itself, st or Hz as the `unit` column says; rate and correlation
# never scale. The table file itself holds what curvoro wrote.
#
#   source("read-fits.R")           # reads fits.tsv
#   ok <- subset(fits, status == "ok")
#   summary(ok$slope)

fitsfile <- if (exists("fitsfile")) fitsfile else "fits.tsv"
numbers <- c("slope", "height", "rate", "level", "velocity", "acceleration", "rmse", "correlation")
fits <- read.delim(fitsfile, quote = "", na.strings = "", check.names = FALSE,
                   colClasses = c(dir = "character", status = "factor",
                                  setNames(rep("numeric", length(numbers)), numbers),
                                  samplecount = "integer"))
chained <- c("startlevel", "startvelocity", "startacceleration", "jump")
for (column in intersect(chained, names(fits))) fits[[column]] <- as.numeric(fits[[column]])
if ("chain" %in% names(fits)) {
  fits$chain <- factor(fits$chain, levels = c("own", "carried", "restarted"))
  fits$restart <- factor(fits$restart, levels = c("failed", "nonfinite", "backward", "gap"))
}
for (column in setdiff(names(fits), c("dir", numbers, "samplecount", chained, "chain", "restart")))
  if (is.character(fits[[column]])) fits[[column]] <- factor(fits[[column]])
# A stored value in its unit.
inunit <- function(stored, scale) stored / scale
scaled <- c("slope", "height", "level", "velocity", "acceleration", "rmse",
            "startlevel", "startvelocity", "startacceleration", "jump")
if (is.numeric(fits[["scale"]]))
  for (column in intersect(scaled, names(fits))) fits[[column]] <- inunit(fits[[column]], fits[["scale"]])
