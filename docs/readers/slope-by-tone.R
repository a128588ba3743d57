# A mixed model of the target's slope by tone, with a random intercept per
# recording: does each tone's slope differ from the first tone's, across
# speakers' recordings? Needs the columns `tone` and `file` in fits.tsv
# (curvoro-batch --columns with the manifest of curvoro-extract-folder.praat).
#
#   source("read-fits.R")
#   source("slope-by-tone.R")       # prints the model

library(lme4)
ok <- droplevels(subset(fits, status == "ok"))
slopes <- lmer(slope ~ tone + (1 | file), data = ok)
print(summary(slopes))
