# curvoro-resynthesize-command.praat
# The resynthesis for the command curvoro-resynthesize, which renames each
# recording's files into place once they are whole. Not for the menus.
#
#   praat --run curvoro-resynthesize-command.praat CORPUS FITS OUTPUT PROGRESS
#
# Writes each recording's files aside and reports on PROGRESS, a file of
# the command's (see curvoro-resynthesis.praat); the other fields are those
# of curvoro-resynthesize.praat.

include curvoro-common.praat
include curvoro-resynthesis.praat

form curvoro-resynthesize
    sentence Corpus_folder
    sentence Fits_table
    sentence Output_folder
    sentence Progress_file
endform

@curvoroUtf8
@curvoroRequire: progress_file$, "progress file"
@curvoroResynthesize: corpus_folder$, fits_table$, output_folder$, progress_file$
@curvoroRestore
