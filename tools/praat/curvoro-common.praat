# curvoro-common.praat
# Procedures shared by the curvoro scripts; they include this file.
#
#   @curvoroUtf8          every file written from here on is UTF-8
#   @curvoroRestore       the text-writing preference as it was before
#   @curvoroSafeName: s$  .name$: s$ with every character outside A-Za-z0-9
#                         turned into "_"
#   @curvoroField: s$     .text$: s$ with tabs and line breaks turned into
#                         spaces, fit for a field of a tab-separated file
#   @curvoroPitch: sound, floor, ceiling
#                         .pitch: the sound's Pitch; floor and ceiling both
#                         0 take them per sound by the two-pass convention
#   @curvoroWriteRun: ... one run directory (see there)

# Praat writes text files in the encoding of its text-writing preference,
# and its old default wrote a file with any non-ASCII label as UTF-16,
# which no curvoro tool reads. The scripts write UTF-8 and then put back
# the user's own choice, which Praat keeps in its preferences file.
procedure curvoroUtf8
    curvoroUtf8.previous$ = "UTF-8"
    .prefs$ = preferencesDirectory$ + "/prefs5"
    if fileReadable (.prefs$)
        .text$ = readFile$ (.prefs$)
        .key$ = "TextEncoding.outputEncoding: "
        .at = index (.text$, .key$)
        if .at > 0
            .rest$ = mid$ (.text$, .at + length (.key$), 200)
            .end = index (.rest$, newline$)
            if .end > 0
                .rest$ = left$ (.rest$, .end - 1)
            endif
            curvoroUtf8.previous$ = .rest$
        endif
    endif
    Text writing preferences: "UTF-8"
endproc

procedure curvoroRestore
    Text writing preferences: curvoroUtf8.previous$
endproc

procedure curvoroField: .text$
    .text$ = replace_regex$ (.text$, "[\t\n\r]", " ", 0)
endproc

procedure curvoroSafeName: .text$
    .name$ = replace_regex$ (.text$, "[^A-Za-z0-9]", "_", 0)
endproc

# Floor and ceiling both 0: a first pass at 50 to 800 Hz, then the floor at
# 0.75 times the 25 % quantile and the ceiling at 1.5 times the 75 %
# quantile of its voiced frames.
procedure curvoroPitch: .sound, .floor, .ceiling
    selectObject: .sound
    if .floor = 0 and .ceiling = 0
        .first = To Pitch: 0, 50, 800
        .q25 = Get quantile: 0, 0, 0.25, "Hertz"
        .q75 = Get quantile: 0, 0, 0.75, "Hertz"
        removeObject: .first
        if .q25 = undefined
            .q25 = 100
            .q75 = 300
        endif
        .floor = 0.75 * .q25
        .ceiling = 1.5 * .q75
        selectObject: .sound
    endif
    .pitch = To Pitch: 0, .floor, .ceiling
endproc

# Writes the run directory .folder$ for the part .start to .end of the
# Pitch .pitch: "data" with one record per pitch frame from the first at
# or after .start to the last before .end (the voiced ones only, or with
# .fill every frame, unvoiced ones interpolated linearly between the
# nearest voiced frames and held beyond the first and the last, flagged U),
# in .units$ ("Hertz" or "semitones re 100 Hz"); and "config" from the
# ranges given, with the first value as the starting level. Nothing is
# written for fewer than 3 voiced frames; .written tells.
procedure curvoroWriteRun: .pitch, .folder$, .name$, .header$, .start, .end, .units$, .fill,
... .slopemin, .slopemax, .offsetmin, .offsetmax, .ratemin, .ratemax, .holdrate
    selectObject: .pitch
    .frames = Get number of frames
    .count = 0
    .voiced = 0
    for .frame to .frames
        .time = Get time from frame number: .frame
        if .time >= .start and .time < .end
            .value = Get value in frame: .frame, .units$
            if .value <> undefined or .fill
                .count += 1
                .times [.count] = .time
                .values [.count] = .value
                .flags$ [.count] = if .value = undefined then "U" else "V" fi
                if .value <> undefined
                    .voiced += 1
                endif
            endif
        endif
    endfor
    .written = .voiced >= 3
    if .written
        if .fill
            @curvoroFillGaps: .count
        endif
        # The header is six lines of fewer than 511 characters each.
        .header$ = left$ (replace_regex$ (.header$, "[\t\n\r]", " ", 0), 400)
        createFolder: .folder$
        .data$ = .folder$ + "data"
        writeFileLine: .data$, "curvoro data written by curvoro-extract.praat"
        appendFileLine: .data$, .header$
        appendFileLine: .data$, "from ", fixed$ (.start, 6), " to ", fixed$ (.end, 6), " s"
        appendFileLine: .data$, "units: ", .units$
        appendFileLine: .data$, "columns: frame label voicing time(s) value"
        appendFileLine: .data$, "----"
        appendFileLine: .data$, .count
        for .k to .count
            appendFileLine: .data$, .k, " ", .name$, " ", .flags$ [.k], " ", fixed$ (.times [.k], 6), " ",
            ... fixed$ (.values [.k], 4)
        endfor
        .config$ = .folder$ + "config"
        writeFileLine: .config$, fixed$ (.slopemin, 6), " ", fixed$ (.slopemax, 6)
        appendFileLine: .config$, fixed$ (.offsetmin, 6), " ", fixed$ (.offsetmax, 6)
        appendFileLine: .config$, fixed$ (.ratemin, 6), " ", fixed$ (.ratemax, 6), " ", .holdrate
        appendFileLine: .config$, fixed$ (.values [1], 4), " 0 0"
    endif
endproc

# The unvoiced values of curvoroWriteRun's records: linear between the
# voiced neighbours, the nearest voiced value beyond the first or last.
procedure curvoroFillGaps: .count
    .previous = 0
    for .k to .count
        if curvoroWriteRun.values [.k] <> undefined
            if .previous = 0
                for .j to .k - 1
                    curvoroWriteRun.values [.j] = curvoroWriteRun.values [.k]
                endfor
            elsif .k > .previous + 1
                .t0 = curvoroWriteRun.times [.previous]
                .v0 = curvoroWriteRun.values [.previous]
                .t1 = curvoroWriteRun.times [.k]
                .v1 = curvoroWriteRun.values [.k]
                for .j from .previous + 1 to .k - 1
                    curvoroWriteRun.values [.j] = .v0 + (.v1 - .v0) * (curvoroWriteRun.times [.j] - .t0) / (.t1 - .t0)
                endfor
            endif
            .previous = .k
        endif
    endfor
    for .j from .previous + 1 to .count
        curvoroWriteRun.values [.j] = curvoroWriteRun.values [.previous]
    endfor
endproc
