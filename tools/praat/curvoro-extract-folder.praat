# curvoro-extract-folder.praat
# Writes curvoro run directories for a whole corpus: every NAME.wav of the
# input folder that has a NAME.TextGrid beside it (UTF-8 or UTF-16, text or
# short text) gives OUTPUT/NAME/IIII_LABEL/ for each labelled interval of
# the tier named, as curvoro-extract.praat does, in file and time order.
# OUTPUT/runs.tsv lists them, one row each: dir, file, interval, label,
# start, end, then one column per other interval tier of the TextGrids,
# named after the tier, holding its label at the interval's midpoint. A wav
# without a TextGrid, or a TextGrid without the tier, is named in the info
# window and skipped. Every file is written as UTF-8.
#
#   praat --run curvoro-extract-folder.praat INPUT TIER OUTPUT FLOOR CEILING
#       UNITS FILL SLOPEMIN SLOPEMAX OFFSETMIN OFFSETMAX RATEMIN RATEMAX HOLDRATE
#
# FLOOR and CEILING both 0 take the pitch range per file: a first pass at 50
# to 800 Hz, then 0.75 times its 25 % quantile and 1.5 times its 75 %
# quantile. UNITS is "Hertz" or "semitones re 100 Hz". FILL 1 writes every
# pitch frame of an interval, the unvoiced ones interpolated (flagged U), so
# that a chained fit starts at the syllable's onset. Then fit the corpus
# with:   curvoro-batch --chain --columns < OUTPUT/runs.tsv > fits.tsv

include curvoro-common.praat

form Write curvoro run directories for a folder of recordings
    sentence Input_folder corpus
    sentence Tier_name syllables
    sentence Output_folder curvoro-runs
    real Pitch_floor 0
    real Pitch_ceiling 0
    optionmenu Units 1
        option Hertz
        option semitones re 100 Hz
    boolean Fill_unvoiced 0
    real Slope_minimum -300
    real Slope_maximum 300
    real Offset_minimum -20
    real Offset_maximum 20
    real Rate_minimum 10
    real Rate_maximum 60
    boolean Hold_rate 0
endform

@curvoroUtf8
writeInfoLine: "curvoro-extract-folder: ", input_folder$, " -> ", output_folder$
createFolder: output_folder$
wavs = Create Strings as file list: "wavs", input_folder$ + "/*.wav"
Sort
files = Get number of strings

# First pass: which recordings take part, and the other tiers they have,
# in the order they are first met.
othertiers = 0
for f to files
    selectObject: wavs
    wav$ = Get string: f
    name$ = left$ (wav$, length (wav$) - 4)
    grid$ = input_folder$ + "/" + name$ + ".TextGrid"
    use [f] = 0
    if not fileReadable (grid$)
        appendInfoLine: "skipped ", wav$, ": no ", name$, ".TextGrid"
    else
        textgrid = Read from file: grid$
        tiers = Get number of tiers
        found = 0
        for t to tiers
            tier$ = Get tier name: t
            if tier$ = tier_name$
                found = t
            endif
        endfor
        if found = 0
            appendInfoLine: "skipped ", wav$, ": its TextGrid has no tier """, tier_name$, """"
        else
            use [f] = 1
            for t to tiers
                tier$ = Get tier name: t
                interval = Is interval tier: t
                if t <> found and interval
                    known = 0
                    for o to othertiers
                        if othertier$ [o] = tier$
                            known = 1
                        endif
                    endfor
                    if not known
                        othertiers += 1
                        othertier$ [othertiers] = tier$
                    endif
                endif
            endfor
        endif
        removeObject: textgrid
    endif
endfor

manifest$ = output_folder$ + "/runs.tsv"
header$ = "dir" + tab$ + "file" + tab$ + "interval" + tab$ + "label" + tab$ + "start" + tab$ + "end"
for o to othertiers
    @curvoroField: othertier$ [o]
    header$ = header$ + tab$ + curvoroField.text$
endfor
writeFileLine: manifest$, header$
written = 0
skipped = 0

for f to files
    if use [f]
        selectObject: wavs
        wav$ = Get string: f
        name$ = left$ (wav$, length (wav$) - 4)
        sound = Read from file: input_folder$ + "/" + wav$
        textgrid = Read from file: input_folder$ + "/" + name$ + ".TextGrid"
        @curvoroPitch: sound, pitch_floor, pitch_ceiling
        pitch = curvoroPitch.pitch
        appendInfoLine: wav$, ": pitch floor ", fixed$ (curvoroPitch.floor, 1), " Hz, ceiling ",
        ... fixed$ (curvoroPitch.ceiling, 1), " Hz"
        @curvoroSafeName: name$
        folder$ = output_folder$ + "/" + curvoroSafeName.name$ + "/"
        createFolder: folder$
        selectObject: textgrid
        tiers = Get number of tiers
        syllables = 0
        for t to tiers
            tier$ = Get tier name: t
            if tier$ = tier_name$ and syllables = 0
                syllables = t
            endif
        endfor
        intervals = Get number of intervals: syllables
        for interval to intervals
            selectObject: textgrid
            label$ = Get label of interval: syllables, interval
            if label$ <> ""
                start = Get start time of interval: syllables, interval
                end = Get end time of interval: syllables, interval
                @curvoroSafeName: label$
                run$ = right$ ("000" + string$ (interval), 4) + "_" + curvoroSafeName.name$
                dir$ = folder$ + run$ + "/"
                @curvoroWriteRun: pitch, dir$, run$, "sound: " + wav$ + ", interval " + string$ (interval) + ": " + label$,
                ... start, end, units$, fill_unvoiced, slope_minimum, slope_maximum, offset_minimum, offset_maximum,
                ... rate_minimum, rate_maximum, hold_rate
                if curvoroWriteRun.written
                    @curvoroField: label$
                    row$ = dir$ + tab$ + wav$ + tab$ + string$ (interval) + tab$ + curvoroField.text$ + tab$ +
                    ... fixed$ (start, 6) + tab$ + fixed$ (end, 6)
                    # Each other tier's label at the interval's midpoint.
                    for o to othertiers
                        value$ = ""
                        selectObject: textgrid
                        for t to tiers
                            tier$ = Get tier name: t
                            isinterval = Is interval tier: t
                            if tier$ = othertier$ [o] and t <> syllables and isinterval
                                at = Get interval at time: t, (start + end) / 2
                                value$ = Get label of interval: t, at
                            endif
                        endfor
                        @curvoroField: value$
                        row$ = row$ + tab$ + curvoroField.text$
                    endfor
                    appendFileLine: manifest$, row$
                    written += 1
                else
                    skipped += 1
                endif
            endif
        endfor
        removeObject: sound, textgrid, pitch
    endif
endfor
removeObject: wavs
@curvoroRestore
appendInfoLine: written, " run directories written, ", skipped, " intervals with fewer than 3 voiced frames skipped"
