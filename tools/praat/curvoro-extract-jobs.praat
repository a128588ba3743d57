# curvoro-extract-jobs.praat
# The stages of curvoro-extract-folder.praat one at a time, for the command
# curvoro-extract, which runs several Praats at a time. Not for the menus.
#
#   praat --run curvoro-extract-jobs.praat STAGE JOB JOBS REPLACE CORPUS TIER
#       RUNS FLOOR CEILING UNITS FILL SLOPEMIN SLOPEMAX OFFSETMIN OFFSETMAX
#       RATEMIN RATEMAX HOLDRATE
#
# STAGE "plan" checks everything and writes the plan into
# RUNS/.curvoro-work/ (REPLACE 1: RUNS may hold runs.tsv, whose runs the
# command removes next; 2: RUNS held a stopped extraction, which the
# command has removed, and may hold what was beside it); "extract" extracts
# the recordings JOB, JOB + JOBS, JOB + 2 JOBS, ... of the plan that are
# not finished; "finish" writes runs.tsv, skipped.tsv and settings.tsv into
# the work folder, for the command to move into RUNS. The other fields are
# those of curvoro-extract-folder.praat, the same in every stage.

include curvoro-common.praat
include curvoro-extraction.praat

form curvoro-extract stages
    word Stage plan
    natural Job 1
    natural Jobs 1
    integer Replace 0
    sentence Corpus_folder
    sentence Tier_name syllable
    sentence Runs_folder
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
    sentence Speakers_file
endform

@curvoroUtf8
@curvoroRequire: corpus_folder$, "corpus folder"
@curvoroSettings: corpus_folder$, tier_name$, runs_folder$, pitch_floor, pitch_ceiling, units$, fill_unvoiced,
... slope_minimum, slope_maximum, offset_minimum, offset_maximum, rate_minimum, rate_maximum, hold_rate, replace, speakers_file$
if stage$ = "plan"
    @curvoroScanCorpus: corpus_folder$
    @curvoroPlan
elsif stage$ = "extract"
    @curvoroExtractJob: job, jobs
elsif stage$ = "finish"
    @curvoroFinish: curvoroSettings.work$, 0
else
    @curvoroFail: "unknown stage " + stage$
endif
@curvoroRestore
