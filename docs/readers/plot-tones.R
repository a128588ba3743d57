# Overlays each tone's contours from the long table of curvoro-samples: the
# observed samples as thin lines and the fitted curves, on normalised time,
# one panel per tone, with the mean fitted curve in bold. Rename `tone` to
# the column of your own categories (a tier of the TextGrids, say).
#
#   curvoro-samples fits.tsv > samples.tsv
#   source("plot-tones.R")          # writes tones.pdf

library(ggplot2)
samplesfile <- if (exists("samplesfile")) samplesfile else "samples.tsv"
samples <- read.delim(samplesfile, quote = "", na.strings = "", check.names = FALSE,
                      colClasses = c(dir = "character", tone = "factor"))
fitted <- subset(samples, status == "ok")
figure <- ggplot(fitted, aes(normtime, group = dir)) +
  geom_line(aes(y = observed), colour = "grey60", linewidth = 0.3) +
  geom_line(aes(y = fitted), colour = "#1b5e9e", alpha = 0.4) +
  stat_summary(aes(y = fitted, group = tone), fun = mean, geom = "line", colour = "#d95f02", linewidth = 1.2) +
  facet_wrap(~ tone) +
  labs(x = "normalised time", y = "f0")
ggsave("tones.pdf", figure, width = 8, height = 5)
