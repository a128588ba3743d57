# Reads a table written by curvoro-batch into the data frame `fits`: one row
# per directory, `status` a factor ("ok" or why the fit failed), every
# number column numeric, NA where a fit failed (and NaN where the value is
# not a number, such as the correlation of a constant contour). With
# --chain, `chain` and `restart` are factors (restart NA for no restart) and
# startlevel, startvelocity, startacceleration and jump numeric (with
# --joint chainrmse too). The list's columns (--columns: file, label, start,
# end and one per TextGrid tier) are factors when they hold text, numeric
# when they hold numbers. Slope, height, level, velocity, acceleration and
# rmse (and the chained start's level, velocity, acceleration, jump and
# chainrmse) are in the unit itself: the stored number over the `scale`
# column (1 for Hz, 10 for semitones stored as tenths), in the unit the
# `unit` factor names (Hz or st, re `reference` Hz; NA where the data names
# none, and its numbers stand as they are); rate and correlation never
# scale. The table file itself holds what curvoro wrote. A table written
# before curvoro-batch wrote the unit's columns has a scale column only
# when its list carried a manifest's.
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
morenumbers <- c("chainrmse", "scale", "reference")
for (column in intersect(c(chained, morenumbers), names(fits))) fits[[column]] <- as.numeric(fits[[column]])
if ("chain" %in% names(fits)) {
  fits$chain <- factor(fits$chain, levels = c("own", "carried", "restarted"))
  fits$restart <- factor(fits$restart, levels = c("failed", "nonfinite", "backward", "gap"))
}
if ("unit" %in% names(fits)) fits$unit <- factor(fits$unit)
for (column in setdiff(names(fits), c("dir", numbers, "samplecount", chained, morenumbers, "chain", "restart")))
  if (is.character(fits[[column]])) fits[[column]] <- factor(fits[[column]])
# A stored value in its unit.
inunit <- function(stored, scale) stored / scale
scaled <- c("slope", "height", "level", "velocity", "acceleration", "rmse",
            "startlevel", "startvelocity", "startacceleration", "jump", "chainrmse")
if (is.numeric(fits[["scale"]]))
  for (column in intersect(scaled, names(fits))) fits[[column]] <- inunit(fits[[column]], fits[["scale"]])
