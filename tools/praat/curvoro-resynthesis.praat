# curvoro-resynthesis.praat
# The resynthesis of recordings with their fitted contours, for
# curvoro-resynthesize.praat (the menus) and the command
# curvoro-resynthesize (through curvoro-resynthesize-command.praat).
# Include curvoro-common.praat first.
#
#   @curvoroResynthesize: corpus$, fits$, output$, progress$
#       For each recording named in the file column of the table fits$, in
#       the order they first appear: OUTPUT/NAME.fit.PitchTier and
#       OUTPUT/NAME.fit.wav (see curvoro-resynthesize.praat). With
#       progress$ empty they are written under these names; otherwise each
#       is written aside in its folder, as .NAME.fit.PitchTier.curvoro-new
#       and .NAME.fit.wav.curvoro-new, for the command to rename, and the
#       file progress$ gets a line "recording<tab>FILE<tab>NAME" for each
#       recording once all are found, then "begun<tab>NAME" and
#       "done<tab>NAME" around the writing of each (NAME is FILE without
#       its extension).

procedure curvoroResynthesize: .corpusgiven$, .fitsgiven$, .outputgiven$, .progress$
    @curvoroRequire: .corpusgiven$, "corpus folder"
    @curvoroRequire: .fitsgiven$, "fits table"
    @curvoroRequire: .outputgiven$, "output folder"
    @curvoroGiven: .corpusgiven$
    .corpus$ = curvoroGiven.text$
    @curvoroPath: .corpus$
    .corpuspath$ = curvoroPath.path$
    @curvoroGiven: .outputgiven$
    .output$ = curvoroGiven.text$
    @curvoroPath: .output$
    .outputpath$ = curvoroPath.path$
    @curvoroReadFits: .fitsgiven$, "file start end", 1
    .fits = curvoroReadFits.table
    .startcolumn$ = curvoroReadFits.startcolumn$
    .rows = Get number of rows

    # The unit of each row's numbers, from the table's unit columns (written
    # from the run's data, "Hz" or "st"; a manifest's older ones say "hz");
    # where they are empty or missing, the units line of the run's data.
    .unitcolumn = Get column index: "unit"
    .scalecolumn = Get column index: "scale"
    .referencecolumn = Get column index: "reference"

    # The recordings in the order they first appear, each one there before
    # anything is created, and every unit one that can be undone.
    .sounds = 0
    .previous$ = ""
    .missing$ = ""
    for .row to .rows
        selectObject: .fits
        if .unitcolumn > 0
            .unit$ = Get value: .row, "unit"
            if .unit$ <> "hz" and .unit$ <> "Hz" and .unit$ <> "st" and .unit$ <> "" and .unit$ <> "?"
                removeObject: .fits
                @curvoroFail: .fitsgiven$ + " has the unit """ + .unit$ + """ in row " + string$ (.row) +
                ... " of its rows, not Hz or st"
            endif
        endif
        .file$ = Get value: .row, "file"
        if .file$ <> .previous$
            .known = 0
            for .s to .sounds
                if .sound$ [.s] = .file$
                    .known = 1
                endif
            endfor
            if not .known
                .sounds += 1
                .sound$ [.sounds] = .file$
                if not fileReadable (.corpuspath$ + "/" + .file$)
                    .missing$ = .missing$ + (if .missing$ = "" then "" else ", " fi) + .file$
                endif
            endif
            .previous$ = .file$
        endif
    endfor
    if .missing$ <> ""
        @curvoroFail: "the corpus folder " + .corpus$ + " holds no " + .missing$ + " (give the corpus folder that " +
        ... .fitsgiven$ + " was extracted from)"
    endif
    for .s to .sounds
        .file$ = .sound$ [.s]
        .name$ [.s] = if rindex (.file$, ".") > 1 then left$ (.file$, rindex (.file$, ".") - 1) else .file$ fi
    endfor
    if .progress$ <> ""
        writeFile: .progress$, ""
        for .s to .sounds
            appendFileLine: .progress$, "recording", tab$, .sound$ [.s], tab$, .name$ [.s]
        endfor
    endif

    .fitted = 0
    for .s to .sounds
        .file$ = .sound$ [.s]
        .name$ = .name$ [.s]
        if .progress$ <> ""
            appendFileLine: .progress$, "begun", tab$, .name$
        endif
        .sound = Read from file: .corpuspath$ + "/" + .file$
        @curvoroPitch: .sound, 0, 0
        if curvoroPitch.pitch <> 0
            removeObject: curvoroPitch.pitch
        endif
        selectObject: .sound
        .manipulation = To Manipulation: 0.01, curvoroPitch.floor, curvoroPitch.ceiling
        .tier = Extract pitch tier
        selectObject: .fits
        .rowsofsound = Extract rows where column (text): "file", "is equal to", .file$
        .n = Get number of rows
        if curvoroReadFits.curve$ <> ""
            @curvoroTableCurves: .rowsofsound, .tier
            .fitted += curvoroTableCurves.intervals
            .n = 0
        endif
        for .row to .n
            selectObject: .rowsofsound
            .status$ = Get value: .row, "status"
            if .status$ = "ok"
                .dir$ = Get value: .row, "dir"
                .start = Get value: .row, .startcolumn$
                .end = Get value: .row, "end"
                .slope = Get value: .row, "slope"
                .height = Get value: .row, "height"
                .rate = Get value: .row, "rate"
                @curvoroRowUnit: .rowsofsound, .row
                @curvoroStart: .rowsofsound, .row, .dir$, curvoroReadFits.chained
                @curvoroFittedCurve: .dir$, .slope, .height, .rate
                selectObject: .tier
                Remove points between: .start, .end
                for .k to curvoroFittedCurve.count
                    Add point: curvoroFittedCurve.times [.k], curvoroFittedCurve.hertz [.k]
                endfor
                .fitted += 1
            endif
        endfor
        removeObject: .rowsofsound
        .folder$ = left$ (.outputpath$ + "/" + .name$, rindex (.outputpath$ + "/" + .name$, "/") - 1)
        .base$ = mid$ (.name$, rindex (.name$, "/") + 1, length (.name$))
        .pitchfile$ = .folder$ + "/" + .base$ + ".fit.PitchTier"
        .wavfile$ = .folder$ + "/" + .base$ + ".fit.wav"
        if .progress$ <> ""
            .pitchfile$ = .folder$ + "/." + .base$ + ".fit.PitchTier.curvoro-new"
            .wavfile$ = .folder$ + "/." + .base$ + ".fit.wav.curvoro-new"
        endif
        @curvoroMakeFolders: .folder$
        selectObject: .tier
        Save as text file: .pitchfile$
        plusObject: .manipulation
        Replace pitch tier
        selectObject: .manipulation
        .resynthesis = Get resynthesis (overlap-add)
        @curvoroClipped: .resynthesis
        # Praat's own warning would not say which file it is about.
        selectObject: .resynthesis
        nowarn Save as WAV file: .wavfile$
        if curvoroClipped.count > 0
            appendInfoLine: "clipped the resynthesis of ", .file$, ", ", .output$, "/", .name$, ".fit.wav: ",
            ... curvoroClipped.count, " of ", curvoroClipped.samples, " samples beyond full scale (its peak is ",
            ... fixed$ (curvoroClipped.peak, 2), "): scale the recording down to keep them"
        endif
        removeObject: .sound, .manipulation, .tier, .resynthesis
        if .progress$ <> ""
            appendFileLine: .progress$, "done", tab$, .name$
        endif
    endfor
    removeObject: .fits
    appendInfoLine: "recordings resynthesized: ", .sounds, ", with ", .fitted, " fitted intervals, into ", .output$
endproc

# The state in which a fitted interval of a row of .rows starts: .level,
# .velocity, .acceleration. A chained table gives it in its columns
# startlevel, startvelocity and startacceleration, or the batch kept it in
# the run's chain-config; otherwise (and for a table of separate fits) it is
# the run's config.
procedure curvoroStart: .rows, .row, .dir$, .chained
    selectObject: .rows
    .inrow = Get column index: "startlevel"
    .level$ = ""
    if .chained and .inrow > 0
        .level$ = Get value: .row, "startlevel"
        .velocity$ = Get value: .row, "startvelocity"
        .acceleration$ = Get value: .row, "startacceleration"
    endif
    if .level$ <> "" and .level$ <> "?"
        .level = number (.level$)
        .velocity = number (.velocity$)
        .acceleration = number (.acceleration$)
    else
        @curvoroPath: .dir$
        .config$ = curvoroPath.path$ + "config"
        if .chained and fileReadable (curvoroPath.path$ + "chain-config")
            .config$ = curvoroPath.path$ + "chain-config"
        endif
        .fields$# = splitByWhitespace$# (readFile$ (.config$))
        .level = number (.fields$# [8])
        .velocity = number (.fields$# [9])
        .acceleration = number (.fields$# [10])
    endif
endproc

# The unit of the run .dir$ from its data's unit line, when the table's
# columns did not give it (curvoroRowUnit.unit$ empty): "unit: st scale: 10
# reference: 95.59 Hz ..." sets the unit, scale and reference; an older
# "units: semitones re 100 Hz" is semitones re 100 Hz, scale 1.
procedure curvoroDataUnit: .dir$
    if curvoroRowUnit.unit$ = ""
        @curvoroPath: .dir$
        .lines = Read Strings from raw text file: curvoroPath.path$ + "data"
        .units$ = Get string: 4
        removeObject: .lines
        curvoroRowUnit.unit$ = if index (.units$, "semitones") > 0 then "st" else "hz" fi
        if left$ (.units$, 6) = "unit: "
            .words$# = splitByWhitespace$# (.units$)
            curvoroRowUnit.unit$ = if .words$# [2] = "st" then "st" else "hz" fi
            for .w from 3 to size (.words$#) - 1
                if .words$# [.w] = "scale:"
                    curvoroRowUnit.scale = number (.words$# [.w + 1])
                elsif .words$# [.w] = "reference:"
                    curvoroRowUnit.reference = number (.words$# [.w + 1])
                endif
            endfor
        endif
    endif
endproc

# The model curve of a fitted interval at its sample times, in Hz:
# y(t) = m·t + b + (c1 + c2·t + c3·t²)·exp(-λ·t), t from the first sample,
# starting in curvoroStart's state.
procedure curvoroFittedCurve: .dir$, .m, .b, .rate
    @curvoroDataUnit: .dir$
    @curvoroPath: .dir$
    .dir$ = curvoroPath.path$
    .level = curvoroStart.level
    .velocity = curvoroStart.velocity
    .acceleration = curvoroStart.acceleration
    .lines = Read Strings from raw text file: .dir$ + "data"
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
        @curvoroHertz: .y, curvoroRowUnit.unit$, curvoroRowUnit.scale, curvoroRowUnit.reference
        .hertz [.k] = curvoroHertz.value
    endfor
    removeObject: .lines
endproc

# The curves of a table of curves (one row per sample) for the rows .rows
# of one recording into its PitchTier .tier: each run's samples, in the
# order of the table, replace the tier's points between its first and last
# sample time. A run with a row whose status is not ok, or whose value is
# not a number, keeps the original pitch. .intervals: the runs put in.
procedure curvoroTableCurves: .rows, .tier
    .intervals = 0
    selectObject: .rows
    .n = Get number of rows
    .status = Get column index: "status"
    .r = 1
    while .r <= .n
        selectObject: .rows
        .dir$ = Get value: .r, "dir"
        .count = 0
        .ok = 1
        .dataunit$ = ""
        .e = .r
        .same = 1
        while .e <= .n and .same
            selectObject: .rows
            .this$ = Get value: .e, "dir"
            .same = .this$ = .dir$
            if .same
                if .status > 0
                    .status$ = Get value: .e, "status"
                    .ok = .ok and .status$ = "ok"
                endif
                .time = Get value: .e, "time"
                .value = Get value: .e, curvoroReadFits.curve$
                .ok = .ok and .time <> undefined and .value <> undefined
                if .ok
                    @curvoroRowUnit: .rows, .e
                    if curvoroRowUnit.unit$ = "" and .dataunit$ = ""
                        @curvoroDataUnit: .dir$
                        .dataunit$ = curvoroRowUnit.unit$
                    elsif curvoroRowUnit.unit$ = ""
                        curvoroRowUnit.unit$ = .dataunit$
                    endif
                    @curvoroHertz: .value, curvoroRowUnit.unit$, curvoroRowUnit.scale, curvoroRowUnit.reference
                    .count += 1
                    .times [.count] = .time
                    .hertz [.count] = curvoroHertz.value
                endif
                .e += 1
            endif
        endwhile
        .r = .e
        if .ok and .count > 0
            selectObject: .tier
            Remove points between: .times [1], .times [.count]
            for .k to .count
                Add point: .times [.k], .hertz [.k]
            endfor
            .intervals += 1
        endif
    endwhile
endproc

# The unit of a row of .rows from the table's unit, scale and reference
# columns: .unit$ "hz" (the table's "Hz") or "st" (empty without a unit
# column or a unit in it: the data's units line decides), .scale the data's units per unit (1 when not given),
# .reference the Hz of 0 st (100 when not given).
procedure curvoroRowUnit: .rows, .row
    selectObject: .rows
    .unit$ = ""
    .scale = 1
    .reference = 100
    if curvoroResynthesize.unitcolumn > 0
        .unit$ = Get value: .row, "unit"
        .unit$ = if .unit$ = "?" then "" else if .unit$ = "Hz" then "hz" else .unit$ fi fi
    endif
    if curvoroResynthesize.scalecolumn > 0
        .scale$ = Get value: .row, "scale"
        .scale = if .scale$ = "" or .scale$ = "?" then 1 else number (.scale$) fi
    endif
    if curvoroResynthesize.referencecolumn > 0
        .reference$ = Get value: .row, "reference"
        .reference = if .reference$ = "" or .reference$ = "?" then 100 else number (.reference$) fi
    endif
endproc

# A value of the data in Hz: divided by the scale, then from semitones re
# the reference for "st".
procedure curvoroHertz: .value, .unit$, .scale, .reference
    .value = .value / .scale
    if .unit$ = "st"
        .value = .reference * 2 ^ (.value / 12)
    endif
endproc

# .count: the samples of .sound that a 16-bit WAV file cannot hold and
# Praat clips in writing it (those that round to beyond -32768 or 32767),
# of its .samples; .peak, its largest absolute value.
procedure curvoroClipped: .sound
    selectObject: .sound
    .peak = Get absolute extremum: 0, 0, "None"
    .samples = Get number of samples
    .channels = Get number of channels
    .samples = .samples * .channels
    .count = 0
    if .peak * 32768 >= 32767.5
        .copy = Copy: "clipped"
        Formula: "round (self * 32768) > 32767 or round (self * 32768) < -32768"
        .mean = Get mean: 0, 0, 0
        .count = round (.mean * .samples)
        removeObject: .copy
    endif
endproc
