# Reads a table written by curvoro-batch into the data frame `fits`: one row
# per directory, `status` a factor ("ok" or why the fit failed), every
# number column numeric, NA where a fit failed (and NaN where the value is
# not a number, such as the correlation of a constant contour). Columns
# after the program's own (start, with --chain; those of the list, with
# --columns, such as file, label and one per TextGrid tier) are factors
# when they hold text, numeric when they hold numbers.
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
for (column in setdiff(names(fits), c("dir", numbers, "samplecount")))
  if (is.character(fits[[column]])) fits[[column]] <- factor(fits[[column]])
