# curvoro-common.praat
# Procedures shared by the curvoro scripts; they include this file.
#
#   @curvoroUtf8          every file written from here on is UTF-8
#   @curvoroRestore       the text-writing preference as it was before
#   @curvoroFail: s$      stops the script with the message s$
#   @curvoroField: s$     .text$: s$ with tabs and line breaks turned into
#                         spaces, fit for a field of a tab-separated file
#   @curvoroSafeName: s$  .name$: s$ as a folder name (see there)
#   @curvoroCutBytes: s$, bytes
#                         .text$: s$ cut to at most that many bytes of
#                         UTF-8, between two characters
#   @curvoroRunName: interval, intervals, label$
#                         .name$: the run folder of a labelled interval
#   @curvoroPath: s$      .path$: a path as a shell user means it
#   @curvoroGiven: s$     .text$: a path as given, without trailing slashes
#   @curvoroRequire: s$, what$
#                         stops the script when a required field is empty
#   @curvoroMakeFolders: path$
#                         creates a folder and its missing parents
#   @curvoroIsFolder: path$
#                         .yes: path$ is a folder that can be listed
#   @curvoroVersion       .text$: the version of curvoro installed here
#   @curvoroTimeStep      .seconds: the pitch analysis's time step
#   @curvoroPitch: sound, floor, ceiling
#                         .pitch: the sound's Pitch; floor and ceiling both
#                         0 take them per sound by the two-pass convention
#   @curvoroWriteRun: ... one run directory (see there)
#   @curvoroTab: s$, n    .text$: field n of a tab-separated line
#   @curvoroReadFits: file$, columns$, curves
#                         .table: a table of curvoro-batch's (or, with
#                         curves, of curves sample by sample), checked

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

# Stops the script with a message, the user's text-writing preference put
# back first.
procedure curvoroFail: .text$
    if variableExists ("curvoroUtf8.previous$")
        @curvoroRestore
    endif
    exitScript: .text$
endproc

procedure curvoroField: .text$
    .text$ = replace_regex$ (.text$, "[\t\n\r]", " ", 0)
endproc

# A folder name keeps the letters, digits and combining marks of every
# script and "-"; every other character becomes "_" (the name is also the
# label field of the data records, so it never holds white space). Praat's
# \w is exactly those plus the connector punctuation, which is mapped too.
# The name is cut to at most 100 bytes of UTF-8, between two characters.
procedure curvoroSafeName: .text$
    .name$ = replace_regex$ (.text$, "(?!-)\W", "_", 0)
    .name$ = replace_regex$ (.name$, "[‿⁀⁔︳︴﹍﹎﹏＿]", "_", 0)
    @curvoroCutBytes: .name$, 100
    .name$ = curvoroCutBytes.text$
endproc

# .text$: the longest start of .given$ that takes at most .bytes bytes in
# UTF-8, so that it never ends inside a character.
procedure curvoroCutBytes: .given$, .bytes
    .text$ = .given$
    .length = length (.given$)
    # No character takes more than 4 bytes: a short text is kept whole
    # without counting.
    if .length * 4 > .bytes
        .used = 0
        .keep = 0
        for .k to .length
            .code = unicode (mid$ (.given$, .k, 1))
            .size = if .code < 128 then 1 else if .code < 2048 then 2 else if .code < 65536 then 3 else 4 fi fi fi
            if .used + .size <= .bytes and .keep = .k - 1
                .used += .size
                .keep = .k
            endif
        endfor
        .text$ = left$ (.given$, .keep)
    endif
endproc

# The interval's number padded to the digits of the tier's last interval
# (at least four), so that the folders sort in time order, then the label.
procedure curvoroRunName: .interval, .intervals, .label$
    .digits = max (4, length (string$ (.intervals)))
    .number$ = string$ (.interval)
    while length (.number$) < .digits
        .number$ = "0" + .number$
    endwhile
    @curvoroSafeName: .number$ + "_" + .label$
    .name$ = curvoroSafeName.name$
endproc

# A relative path is taken from the folder the command was started in,
# never from the script's own folder; "~/" is the home folder.
procedure curvoroPath: .given$
    .path$ = .given$
    if .path$ = "~" or left$ (.path$, 2) = "~/"
        .path$ = homeDirectory$ + mid$ (.path$, 2, length (.path$))
    elsif not (left$ (.path$, 1) = "/" or left$ (.path$, 1) = "\" or index_regex (.path$, "^[A-Za-z]:") = 1)
        .path$ = shellDirectory$ + "/" + .path$
    endif
endproc

procedure curvoroGiven: .given$
    .text$ = .given$
    while length (.text$) > 1 and right$ (.text$, 1) = "/"
        .text$ = left$ (.text$, length (.text$) - 1)
    endwhile
endproc

procedure curvoroRequire: .given$, .what$
    if .given$ = ""
        @curvoroFail: "no " + .what$ + " given: it has no default, and a relative path is taken from the folder " +
        ... "Praat was started in (" + shellDirectory$ + ")"
    endif
endproc

procedure curvoroIsFolder: .path$
    .list = nocheck Create Strings as folder list: "curvoroIsFolder", .path$ + "/*"
    .yes = .list <> undefined
    if .yes
        removeObject: .list
    endif
endproc

# Like "mkdir -p": createFolder makes one level at a time.
procedure curvoroMakeFolders: .path$
    .at = 1
    repeat
        .next = index (mid$ (.path$, .at + 1, length (.path$)), "/")
        .end = if .next > 0 then .at + .next else length (.path$) + 1 fi
        .prefix$ = left$ (.path$, .end - 1)
        if .prefix$ <> "" and not fileReadable (.prefix$)
            createFolder: .prefix$
        endif
        .at = .end
    until .at > length (.path$)
endproc

procedure curvoroVersion
    .text$ = "unknown (the scripts are not installed)"
    if fileReadable ("curvoro-version.txt")
        .text$ = replace_regex$ (readFile$ ("curvoro-version.txt"), "[\r\n]", "", 0)
    endif
endproc

procedure curvoroTimeStep
    .seconds = 0.01
endproc

# The pitch analysis (Praat's autocorrelation method) at a fixed time step.
# Floor and ceiling both 0: a first pass at 50 to 800 Hz, then the floor at
# 0.75 times the 25 % quantile and the ceiling at 1.5 times the 75 %
# quantile of its voiced frames. .pitch is 0 for a sound too short to be
# analysed.
procedure curvoroPitch: .sound, .floor, .ceiling
    @curvoroTimeStep
    selectObject: .sound
    .pitch = 0
    .first = 0
    if .floor = 0 and .ceiling = 0
        .first = nocheck To Pitch: curvoroTimeStep.seconds, 50, 800
        if .first <> undefined
            .q25 = Get quantile: 0, 0, 0.25, "Hertz"
            .q75 = Get quantile: 0, 0, 0.75, "Hertz"
            removeObject: .first
            if .q25 = undefined
                .q25 = 100
                .q75 = 300
            endif
            .floor = 0.75 * .q25
            .ceiling = 1.5 * .q75
        endif
        selectObject: .sound
    endif
    if .first <> undefined
        .pitch = nocheck To Pitch: curvoroTimeStep.seconds, .floor, .ceiling
        .pitch = if .pitch = undefined then 0 else .pitch fi
    endif
endproc

# Writes the run directory .folder$ (which must exist) for the part .start
# to .end of the Pitch .pitch: "data" with one record per pitch frame from
# the first at or after .start to the last before .end (the voiced ones
# only, or with .fill every frame, unvoiced ones interpolated linearly
# between the nearest voiced frames and held beyond the first and the last,
# flagged U), in Hz for a .reference of 0, else in semitones re .reference
# Hz; every value, and the slope and offset ranges (given in the unit),
# times .scale, so that the search's fixed steps resolve the unit finely.
# The data's fourth header line is .unitline$ (it names unit and scale).
# "config" from the ranges given, with the first value as the starting
# level.
# Nothing is written for fewer than 3 voiced frames; .voiced tells how many
# there are and .written whether the directory was written.
procedure curvoroWriteRun: .pitch, .folder$, .name$, .header$, .start, .end, .reference, .scale, .unitline$,
... .fill, .slopemin, .slopemax, .offsetmin, .offsetmax, .ratemin, .ratemax, .holdrate
    selectObject: .pitch
    .frames = Get number of frames
    .first = Get frame number from time: .start
    .first = max (1, floor (.first))
    .last = Get frame number from time: .end
    .last = min (.frames, ceiling (.last))
    .count = 0
    .voiced = 0
    for .frame from .first to .last
        .time = Get time from frame number: .frame
        if .time >= .start and .time < .end
            .value = Get value in frame: .frame, "Hertz"
            if .value <> undefined and .reference > 0
                .semitones = 12 * log2 (.value / .reference)
                .value = .semitones * .scale
            elsif .value <> undefined
                .value = .value * .scale
            endif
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
        # The reader takes each of the six header lines in one read of at
        # most 511 bytes, its line break included. The other lines are short
        # by their making; this one, which names the sound and the label, is
        # cut to 400 characters, as it always was, and then to 510 bytes.
        .header$ = left$ (replace_regex$ (.header$, "[\t\n\r]", " ", 0), 400)
        @curvoroCutBytes: .header$, 510
        .header$ = curvoroCutBytes.text$
        @curvoroMakeFolders: left$ (.folder$, length (.folder$) - 1)
        .data$ = .folder$ + "data"
        writeFileLine: .data$, "curvoro data written by curvoro-extract"
        appendFileLine: .data$, .header$
        appendFileLine: .data$, "from ", fixed$ (.start, 6), " to ", fixed$ (.end, 6), " s"
        appendFileLine: .data$, .unitline$
        appendFileLine: .data$, "columns: frame label voicing time(s) value"
        appendFileLine: .data$, "----"
        appendFileLine: .data$, .count
        for .k to .count
            appendFileLine: .data$, .k, " ", .name$, " ", .flags$ [.k], " ", fixed$ (.times [.k], 6), " ",
            ... fixed$ (.values [.k], 4)
        endfor
        .config$ = .folder$ + "config"
        writeFileLine: .config$, fixed$ (.slopemin * .scale, 6), " ", fixed$ (.slopemax * .scale, 6)
        appendFileLine: .config$, fixed$ (.offsetmin * .scale, 6), " ", fixed$ (.offsetmax * .scale, 6)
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

procedure curvoroTab: .line$, .field
    .rest$ = .line$
    for .k to .field - 1
        .at = index (.rest$, tab$)
        .rest$ = if .at > 0 then mid$ (.rest$, .at + 1, length (.rest$)) else "" fi
    endfor
    .at = index (.rest$, tab$)
    .text$ = if .at > 0 then left$ (.rest$, .at - 1) else .rest$ fi
endproc

# Reads a table of curvoro-batch's as a Table, .table, and stops with a
# message that says what to give instead when it is not one or lacks a
# column of .columns$ (names separated by spaces), carried in from the
# manifest with --columns. .startcolumn$ is the column of the intervals'
# start times, .chained whether the table is of a chained batch. With
# .curves, a long table of curves, one row per sample (columns dir, file,
# time and predicted or fitted, the status optional), is taken as it is:
# .curve$ names its column of values ("" for a table of fits).
procedure curvoroReadFits: .given$, .columns$, .curves
    @curvoroPath: .given$
    .path$ = curvoroPath.path$
    if not fileReadable (.path$)
        @curvoroFail: "cannot open the fits table " + .given$
    endif
    .table = nocheck Read Table from tab-separated file: .path$
    .type$ = if .table = undefined then "" else extractWord$ (selected$ (), "") fi
    if .type$ <> "Table"
        @curvoroFail: .given$ + " cannot be read as a tab-separated table"
    endif
    .fit$ = "curvoro-batch --chain --columns < RUNS/runs.tsv > fits.tsv"
    .curve$ = ""
    .startcolumn$ = "start"
    .chained = 0
    if .curves
        .time = Get column index: "time"
        .fitted = Get column index: "fitted"
        .predicted = Get column index: "predicted"
        if .time > 0 and (.fitted > 0 or .predicted > 0)
            .curve$ = if .predicted > 0 then "predicted" else "fitted" fi
            for .c to 2
                .column$ = if .c = 1 then "dir" else "file" fi
                .at = Get column index: .column$
                if .at = 0
                    removeObject: .table
                    @curvoroFail: .given$ + " is a table of curves without the column """ + .column$ + """"
                endif
            endfor
        endif
    endif
    if .curve$ = ""
        @curvoroCheckFits
    endif
endproc

# curvoroReadFits's checks of a table of fits.
procedure curvoroCheckFits
    .given$ = curvoroReadFits.given$
    .fit$ = curvoroReadFits.fit$
    .table = curvoroReadFits.table
    for .c to 3
        .column$ = if .c = 1 then "dir" else if .c = 2 then "status" else "slope" fi fi
        .at = Get column index: .column$
        if .at = 0
            removeObject: .table
            @curvoroFail: .given$ + " is not a table of curvoro-batch's: it has no column """ + .column$ +
            ... """ (fit the runs first: " + .fit$ + ")"
        endif
    endfor
    # Before the table's names were fixed, a chained table named the
    # manifest's start list_start and the chained start start.
    .startcolumn$ = "start"
    .old = Get column index: "list_start"
    if .old > 0
        .startcolumn$ = "list_start"
    endif
    curvoroReadFits.startcolumn$ = .startcolumn$
    .needed$# = splitByWhitespace$# (curvoroReadFits.columns$)
    for .c to size (.needed$#)
        .column$ = if .needed$# [.c] = "start" then .startcolumn$ else .needed$# [.c] fi
        .at = Get column index: .column$
        if .at = 0
            removeObject: .table
            @curvoroFail: .given$ + " has no column """ + .column$ + """ of an extraction's runs.tsv (fit with " +
            ... .fit$ + ")"
        endif
    endfor
    .chain = Get column index: "chain"
    .chained = .chain > 0
    .rows = Get number of rows
    if not .chained and .old > 0 and .rows > 0
        .first$ = Get value: 1, "start"
        .chained = .first$ = "own" or .first$ = "carried" or .first$ = "restarted"
    endif
    curvoroReadFits.chained = .chained
endproc
