# curvoro-resynthesize.praat
# Makes the fitted contours audible. For each recording named in the file
# column of a curvoro-batch table (fitted from the runs.tsv of an
# extraction, with --columns), a PitchTier holds the fitted curve of every
# interval whose status is ok (back in Hz: the table's unit, scale and
# reference columns undone where it has them, else the unit of the run's
# data) and the original pitch elsewhere; it is saved as
# OUTPUT/NAME.fit.PitchTier (text), and the recording resynthesized with it
# by overlap-add as OUTPUT/NAME.fit.wav (in the recording's subfolder, if it
# has one). The fitted values come from the table alone (the target and
# rate), the run directory's inputs (the starting state, from the table's
# start columns or chain-config for a chained table, where the batch keeps
# it, and the sample times): never from a result file, so a failed fit can
# never pass for a result. A table of curves instead, one row per sample
# (columns dir, file, time and predicted or fitted, such as predicted
# curves of category targets), puts those values in as they stand.
#
#   praat --run curvoro-resynthesize.praat CORPUS FITS OUTPUT
#
# Relative paths are taken from the folder Praat was started in, the
# table's directories too (run it where curvoro-batch ran). A table of
# another kind, or a recording that is not in the corpus folder, stops it
# before it has created anything.

include curvoro-common.praat
include curvoro-resynthesis.praat

form Resynthesize recordings with their fitted contours
    comment Files and folders: relative ones are taken from the folder Praat was started in.
    sentence Corpus_folder
    sentence Fits_table
    sentence Output_folder
endform

clearinfo
@curvoroUtf8
@curvoroResynthesize: corpus_folder$, fits_table$, output_folder$, ""
@curvoroRestore
