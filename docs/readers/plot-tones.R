# Overlays each tone's contours from the long table of curvoro-samples: the
# observed samples as thin lines and the fitted curves, on normalised time,
# one panel per tone, with the tone's mean fitted curve in bold. The mean is
# taken at fixed points of normalised time (0, 0.05, ..., 1): each
# syllable's fitted curve is resampled there, linearly between its samples,
# and the syllables are averaged point by point, so that every syllable
# counts alike however it was sampled. Values are in the unit of the
# table's `unit` and `scale` columns (which curvoro-batch writes from each
# run's data: Hz, or semitones stored as tenths), named on the axis; data
# that names no unit, or a table without them, is drawn as it stands, its
# axis "f0". Rename `tone` to the column of your own categories (a tier of
# the TextGrids, say).
#
# The PDF is drawn by cairo in Noto Sans (Debian's fonts-noto-core), so
# labels keep their letters in any script: trường, and 麻 from the
# system's other fonts.
#
#   curvoro-samples fits.tsv > samples.tsv
#   source("plot-tones.R")          # writes tones.pdf

library(ggplot2)
samplesfile <- if (exists("samplesfile")) samplesfile else "samples.tsv"
samples <- read.delim(samplesfile, quote = "", na.strings = "", check.names = FALSE, encoding = "UTF-8",
                      colClasses = c(dir = "character", tone = "factor"))
fitted <- subset(samples, status == "ok")

# A stored value in its unit, and the axis's name.
inunit <- function(stored, scale) stored / scale
if (is.numeric(fitted[["scale"]])) {
  fitted$observed <- inunit(fitted$observed, fitted$scale)
  fitted$fitted <- inunit(fitted$fitted, fitted$scale)
}
valuename <- "f0"
if ("unit" %in% names(fitted) && nrow(fitted) > 0) {
  units <- unique(as.character(fitted$unit))
  if (length(units) != 1)
    stop("the table mixes units (", paste(units, collapse = ", "), "): draw one unit at a time")
  references <- unique(fitted[["reference"]])
  if (is.na(units))
    valuename <- "f0"
  else if (units == "st" && length(references) == 1 && is.numeric(references) && !is.na(references))
    valuename <- paste0("f0 (st re ", format(references), " Hz)")
  else if (units == "st" && length(references) > 1)
    valuename <- "f0 (st re each recording's reference)"
  else
    valuename <- paste0("f0 (", units, ")")
}

# Each syllable's fitted curve at the fixed points, then their mean per tone.
meanpoints <- seq(0, 1, by = 0.05)
resampled <- do.call(rbind, lapply(split(seq_len(nrow(fitted)), fitted$dir), function(rows) {
  known <- rows[!is.na(fitted$normtime[rows]) & !is.na(fitted$fitted[rows])]
  if (length(known) < 2)
    return(NULL)
  data.frame(tone = fitted$tone[known[1]], normtime = meanpoints,
             fitted = approx(fitted$normtime[known], fitted$fitted[known], xout = meanpoints, ties = mean)$y)
}))
means <- aggregate(fitted ~ tone + normtime, data = resampled, FUN = mean)

figure <- ggplot(fitted, aes(normtime, group = dir)) +
  geom_line(aes(y = observed), colour = "grey60", linewidth = 0.3) +
  geom_line(aes(y = fitted), colour = "#1b5e9e", alpha = 0.4) +
  geom_line(aes(y = fitted, group = tone), data = means, colour = "#d95f02", linewidth = 1.2) +
  facet_wrap(~ tone) +
  labs(x = "normalised time", y = valuename) +
  theme_grey(base_family = "Noto Sans")
ggsave("tones.pdf", figure, width = 8, height = 5, device = cairo_pdf)
