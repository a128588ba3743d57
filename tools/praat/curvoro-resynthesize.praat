# curvoro-resynthesize.praat
# Makes the fitted contours audible. For each sound named in the file
# column of a curvoro-batch table (from curvoro-batch --columns with the
# manifest runs.tsv of curvoro-extract-folder.praat), a PitchTier holds the
# fitted curve of every interval whose status is ok (converted back to Hz
# when the units were semitones) and the original pitch elsewhere; it is
# saved as NAME.fit.PitchTier (text), and the sound resynthesized with it by
# overlap-add is saved as NAME.fit.wav. The fitted values come from the
# table alone (the target and rate), the run directory's config (the
# starting state) and data (the sample times): never from a result file,
# so a failed fit can never pass for a result.
#
#   praat --run curvoro-resynthesize.praat SOUNDS RUNS FITS OUTPUT

include curvoro-common.praat

form Resynthesize sounds with their fitted contours
    sentence Sound_folder corpus
    sentence Runs_folder curvoro-runs
    sentence Fits_table fits.tsv
    sentence Output_folder resynthesis
endform

@curvoroUtf8
createFolder: output_folder$
fits = Read Table from tab-separated file: fits_table$
rows = Get number of rows
# With --chain the manifest's start column is carried in as list_start.
startcolumn$ = "start"
starts = Get column index: "list_start"
if starts > 0
    startcolumn$ = "list_start"
endif

sounds = 0
for row to rows
    selectObject: fits
    file$ = Get value: row, "file"
    known = 0
    for s to sounds
        if sound$ [s] = file$
            known = 1
        endif
    endfor
    if not known and file$ <> ""
        sounds += 1
        sound$ [sounds] = file$
    endif
endfor

fitted = 0
for s to sounds
    file$ = sound$ [s]
    name$ = left$ (file$, length (file$) - 4)
    sound = Read from file: sound_folder$ + "/" + file$
    @curvoroPitch: sound, 0, 0
    floor = curvoroPitch.floor
    ceiling = curvoroPitch.ceiling
    removeObject: curvoroPitch.pitch
    selectObject: sound
    manipulation = To Manipulation: 0.01, floor, ceiling
    tier = Extract pitch tier
    for row to rows
        selectObject: fits
        rowfile$ = Get value: row, "file"
        status$ = Get value: row, "status"
        if rowfile$ = file$ and status$ = "ok"
            dir$ = Get value: row, "dir"
            start = Get value: row, startcolumn$
            end = Get value: row, "end"
            slope = Get value: row, "slope"
            height = Get value: row, "height"
            rate = Get value: row, "rate"
            @fittedpoints: dir$, slope, height, rate
            selectObject: tier
            Remove points between: start, end
            for k to fittedpoints.count
                Add point: fittedpoints.times [k], fittedpoints.hertz [k]
            endfor
            fitted += 1
        endif
    endfor
    selectObject: tier
    Save as text file: output_folder$ + "/" + name$ + ".fit.PitchTier"
    plusObject: manipulation
    Replace pitch tier
    selectObject: manipulation
    resynthesis = Get resynthesis (overlap-add)
    Save as WAV file: output_folder$ + "/" + name$ + ".fit.wav"
    removeObject: sound, manipulation, tier, resynthesis
endfor
removeObject: fits
@curvoroRestore
writeInfoLine: sounds, " sounds resynthesized with ", fitted, " fitted intervals"

# The model curve of a fitted interval at its sample times, in Hz:
# y(t) = m·t + b + (c1 + c2·t + c3·t²)·exp(-λ·t), t from the first sample,
# starting in the state of the run's config.
procedure fittedpoints: .dir$, .m, .b, .rate
    .config$# = splitByWhitespace$# (readFile$ (.dir$ + "config"))
    .level = number (.config$# [8])
    .velocity = number (.config$# [9])
    .acceleration = number (.config$# [10])
    .lines = Read Strings from raw text file: .dir$ + "data"
    .units$ = Get string: 4
    .semitones = index (.units$, "semitones") > 0
    .countline$ = Get string: 7
    .count = number (.countline$)
    .c1 = .level - .b
    .c2 = .velocity - .m + .rate * .c1
    .c3 = (.acceleration + 2 * .rate * .c2 - .rate ^ 2 * .c1) / 2
    for .k to .count
        .line$ = Get string: 7 + .k
        .record$# = splitByWhitespace$# (.line$)
        .times [.k] = number (.record$# [4])
        if .k = 1
            .origin = .times [1]
        endif
        .t = .times [.k] - .origin
        .y = .m * .t + .b + (.c1 + .c2 * .t + .c3 * .t ^ 2) * exp (- .rate * .t)
        .hertz [.k] = if .semitones then 100 * 2 ^ (.y / 12) else .y fi
    endfor
    removeObject: .lines
endproc
