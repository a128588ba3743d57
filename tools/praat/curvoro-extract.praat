# curvoro-extract.praat
# Writes curvoro run directories for one sound, laid out as
# curvoro-extract-folder.praat lays out a corpus: RUNS/NAME/IIII_LABEL/ for
# each labelled interval of the TextGrid's tier (or RUNS/NAME/0001_range/
# for a time range, when no TextGrid is given), with the same runs.tsv,
# skipped.tsv and settings.tsv beside them. Every file is written as UTF-8,
# whatever the labels and the text-writing preference (which is put back
# afterwards).
#
#   praat --run curvoro-extract.praat SOUND TEXTGRID TIER RUNS FLOOR CEILING
#       UNITS FILL SLOPEMIN SLOPEMAX OFFSETMIN OFFSETMAX RATEMIN RATEMAX
#       HOLDRATE START END
#
# Leave TEXTGRID empty ("") to take START to END of the sound (END 0 for the
# sound's end). Relative paths are taken from the folder Praat was started
# in. The other fields are those of curvoro-extract-folder.praat.

include curvoro-common.praat
include curvoro-extraction.praat

form Extract curvoro runs from a sound
    comment Files and folders: relative ones are taken from the folder Praat was started in.
    sentence Sound_file
    sentence TextGrid_file
    sentence Tier_name syllable
    sentence Runs_folder
    comment Pitch floor and ceiling in Hz, both 0: chosen for the sound.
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
    comment Without a TextGrid: the time range (end 0: the sound's end).
    real Start_time 0
    real End_time 0
endform

@curvoroUtf8
@curvoroRequire: sound_file$, "sound file"
@curvoroSettings: "", tier_name$, runs_folder$, pitch_floor, pitch_ceiling, units$, fill_unvoiced,
... slope_minimum, slope_maximum, offset_minimum, offset_maximum, rate_minimum, rate_maximum, hold_rate, 0, ""
@curvoroPath: sound_file$
sound$ = curvoroPath.path$
if not fileReadable (sound$)
    @curvoroFail: "cannot open the sound file " + sound_file$
endif
file$ = right$ (sound$, length (sound$) - rindex (sound$, "/"))
name$ = if rindex (file$, ".") > 1 then left$ (file$, rindex (file$, ".") - 1) else file$ fi
@curvoroSafeName: name$
folder$ = curvoroSafeName.name$
curvoroSettings.inputs$ = "sound" + tab$ + sound_file$ + newline$
if textGrid_file$ <> ""
    @curvoroPath: textGrid_file$
    grid$ = curvoroPath.path$
    if not fileReadable (grid$)
        @curvoroFail: "cannot open the TextGrid file " + textGrid_file$
    endif
    curvoroSettings.inputs$ = curvoroSettings.inputs$ + "textgrid" + tab$ + textGrid_file$ + newline$
    @curvoroItem: sound$, file$, grid$, right$ (grid$, length (grid$) - rindex (grid$, "/")), folder$, ""
else
    curvoroRange.start = start_time
    curvoroRange.end = end_time
    curvoroSettings.inputs$ = curvoroSettings.inputs$ + "time range" + tab$ + string$ (start_time) + ":" +
    ... string$ (end_time) + newline$
    @curvoroItem: sound$, file$, "", "", folder$, ""
endif
writeInfoLine: "curvoro-extract: ", sound_file$, " -> ", runs_folder$
@curvoroPlan
@curvoroExtractJob: 1, 1
@curvoroFinish: curvoroSettings.runspath$, 1
@curvoroRestore
