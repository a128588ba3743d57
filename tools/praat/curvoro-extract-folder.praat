# curvoro-extract-folder.praat
# Writes curvoro run directories for a whole corpus: for every recording
# (NAME.wav or NAME.flac) of the corpus folder and its subfolders that has
# a NAME.TextGrid beside it (UTF-8 or UTF-16, text or short text), one run
# directory RUNS/SUBFOLDERS/NAME/IIII_LABEL/ for each labelled interval of
# the tier named, in file and time order. RUNS/runs.tsv lists them (dir,
# file, interval, label, start, end, then one column per other interval
# tier of the TextGrids, holding its label at the interval's midpoint),
# RUNS/skipped.tsv every input and interval left out and why, and
# RUNS/settings.tsv how the runs were made. Every file is written as UTF-8.
#
#   praat --run curvoro-extract-folder.praat CORPUS TIER RUNS FLOOR CEILING
#       UNITS FILL SLOPEMIN SLOPEMAX OFFSETMIN OFFSETMAX RATEMIN RATEMAX HOLDRATE
#
# Relative paths are taken from the folder Praat was started in. FLOOR and
# CEILING both 0 take the pitch range per recording: a first pass at 50 to
# 800 Hz, then 0.75 times its 25 % quantile and 1.5 times its 75 %
# quantile. UNITS is "Hertz" or "semitones re 100 Hz". FILL 1 writes every
# pitch frame of an interval, the unvoiced ones interpolated (flagged U), so
# that a chained fit starts at the syllable's onset. RUNS must be new or
# empty; the command curvoro-extract (same settings, named options, several
# recordings at a time) can also replace earlier runs. Then fit the corpus
# with:   curvoro-batch --chain --columns < RUNS/runs.tsv > fits.tsv

include curvoro-common.praat
include curvoro-extraction.praat

form Extract curvoro runs from a folder of recordings
    comment Folders: relative ones are taken from the folder Praat was started in.
    sentence Corpus_folder
    sentence Tier_name syllable
    sentence Runs_folder
    comment Pitch floor and ceiling in Hz, both 0: chosen per recording.
    real Pitch_floor 0
    real Pitch_ceiling 0
    optionmenu Units 1
        option Hertz
        option semitones re 100 Hz
        option semitones re speaker median
    boolean Fill_unvoiced 1
    real Slope_minimum -500
    real Slope_maximum 500
    real Offset_minimum -30
    real Offset_maximum 30
    real Rate_minimum 1
    real Rate_maximum 150
    boolean Hold_rate 0
endform

@curvoroUtf8
@curvoroRequire: corpus_folder$, "corpus folder"
@curvoroSettings: corpus_folder$, tier_name$, runs_folder$, pitch_floor, pitch_ceiling, units$, fill_unvoiced,
... slope_minimum, slope_maximum, offset_minimum, offset_maximum, rate_minimum, rate_maximum, hold_rate, 0, ""
writeInfoLine: "curvoro-extract-folder: ", corpus_folder$, " -> ", runs_folder$
@curvoroScanCorpus: corpus_folder$
@curvoroPlan
@curvoroExtractJob: 1, 1
@curvoroFinish: curvoroSettings.runspath$, 1
@curvoroRestore
