# curvoro-extraction.praat
# The extraction of run directories, in three stages shared by
# curvoro-extract-folder.praat, curvoro-extract.praat and the command
# curvoro-extract (through curvoro-extract-jobs.praat), so that one Praat
# and several at a time write the same bytes. Include curvoro-common.praat
# first.
#
#   @curvoroSettings: ...   the settings of the form or the command, checked
#   @curvoroItem: ...       one input (a recording, or a file that is
#                           skipped); the front script lists them in order
#   @curvoroPlan            names every run folder and stops, before it has
#                           written anything, on a runs folder in use or two
#                           inputs that would share a folder; then writes
#                           the plan into RUNS/.curvoro-work/
#   @curvoroExtractJob: j, n
#                           extracts recordings j, j + n, j + 2n, ... of the
#                           plan that are not finished yet, each into parts
#                           of its own in the work folder, its done marker
#                           last
#   @curvoroFinish: into$, removework
#                           runs.tsv, skipped.tsv and settings.tsv into the
#                           folder into$ from the parts in input order, and
#                           the messages; with removework, the work folder
#                           removed; fails when no run was written (the
#                           work folder removed with removework)
#
# The manifest runs.tsv has the columns dir file interval label start end,
# then one per other interval tier of the TextGrids; skipped.tsv the
# columns file interval label reason.

# .corpus$ is the corpus folder as given, or empty when the caller sets
# .inputs$, the settings lines that name the inputs, itself.
procedure curvoroSettings: .corpus$, .tier$, .runs$, .floor, .ceiling, .units$, .fill,
... .slopemin, .slopemax, .offsetmin, .offsetmax, .ratemin, .ratemax, .holdrate, .replace, .speakers$
    @curvoroRequire: .runs$, "runs folder"
    @curvoroGiven: .runs$
    .runs$ = curvoroGiven.text$
    @curvoroPath: .runs$
    .runspath$ = curvoroPath.path$
    .work$ = .runspath$ + "/.curvoro-work"
    if .tier$ = ""
        @curvoroFail: "no tier name given"
    endif
    if not (.floor = 0 and .ceiling = 0) and not (.floor > 0 and .ceiling > .floor)
        @curvoroFail: "the pitch floor and ceiling must both be 0 (chosen per recording) or 0 < floor < ceiling, not " +
        ... string$ (.floor) + " and " + string$ (.ceiling)
    endif
    if .slopemin > .slopemax or .offsetmin > .offsetmax or .ratemin > .ratemax
        @curvoroFail: "each range needs its minimum at or below its maximum"
    endif
    # Semitones are stored as tenths (scale 10): the search's fine step of
    # 1 is then 0.1 st and 0.1 st/s, as fine as 1 Hz is at 170 Hz.
    if .units$ = "Hertz"
        .unit$ = "hz"
        .scale = 1
        .median = 0
    elsif .units$ = "semitones re 100 Hz" or .units$ = "semitones re speaker median"
        .unit$ = "st"
        .scale = 10
        .median = .units$ = "semitones re speaker median"
    else
        @curvoroFail: "units must be Hertz, semitones re 100 Hz or semitones re speaker median, not " + .units$
    endif
    .speakersfile$ = ""
    if .speakers$ <> ""
        @curvoroGiven: .speakers$
        .speakersgiven$ = curvoroGiven.text$
        @curvoroPath: .speakers$
        .speakersfile$ = curvoroPath.path$
        if not fileReadable (.speakersfile$)
            @curvoroFail: "cannot open the speakers file " + .speakers$
        endif
    endif
    @curvoroGiven: .corpus$
    .inputs$ = if .corpus$ = "" then "" else "corpus" + tab$ + curvoroGiven.text$ + newline$ fi
    curvoroItem.count = 0
    curvoroPlan.errors = 0
endproc

# One input, in the order of the manifest. .recording$ is the path to read
# (empty for a TextGrid without a recording), .file$ the name in the
# manifest and the messages, .grid$ and .gridfile$ the same for its
# TextGrid (both empty without one), .folder$ its folder under RUNS, and
# .problem$ why it is skipped (empty when it is not).
procedure curvoroItem: .recording$, .file$, .grid$, .gridfile$, .folder$, .problem$
    .count += 1
    .recordings$ [.count] = .recording$
    .files$ [.count] = .file$
    .grids$ [.count] = .grid$
    .gridfiles$ [.count] = .gridfile$
    .folders$ [.count] = .folder$
    .problems$ [.count] = .problem$
endproc

procedure curvoroError: .text$
    curvoroPlan.errors += 1
    appendInfoLine: .text$
endproc

procedure curvoroPlan
    .runs$ = curvoroSettings.runs$
    .runspath$ = curvoroSettings.runspath$
    .work$ = curvoroSettings.work$
    @curvoroCheckRuns
    .others = 0
    .entries = Create Strings from tokens: "entries", "", tab$
    for .k to curvoroItem.count
        if curvoroItem.problems$ [.k] = "" and curvoroItem.grids$ [.k] <> ""
            @curvoroPlanGrid: .k
        endif
        if curvoroItem.problems$ [.k] = ""
            # The item's folder and each folder above it; two inputs whose
            # folders differ only in letter case would share one on many
            # disks, so the key is in lower case.
            .folder$ = curvoroItem.folders$ [.k]
            .what$ = curvoroItem.files$ [.k]
            repeat
                selectObject: .entries
                Insert string: 0, replace_regex$ (.folder$, ".", "\L&", 0) + tab$ + .folder$ + tab$ + .what$
                .up = rindex (.folder$, "/")
                .folder$ = left$ (.folder$, .up - 1)
                .what$ = left$ (.what$, rindex (.what$, "/"))
            until .up = 0
        endif
    endfor
    selectObject: .entries
    Sort
    .n = Get number of strings
    for .e from 2 to .n
        selectObject: .entries
        .previous$ = Get string: .e - 1
        .this$ = Get string: .e
        @curvoroTab: .previous$, 1
        .key$ = curvoroTab.text$
        @curvoroTab: .this$, 1
        if curvoroTab.text$ = .key$
            @curvoroTab: .previous$, 3
            .first$ = curvoroTab.text$
            @curvoroTab: .this$, 3
            .second$ = curvoroTab.text$
            @curvoroTab: .this$, 2
            if .first$ <> .second$
                @curvoroError: """" + .first$ + """ and """ + .second$ + """ would share the run folder " +
                ... .runs$ + "/" + curvoroTab.text$ + "/"
            endif
        endif
    endfor
    removeObject: .entries
    if .errors > 0
        @curvoroFail: "nothing was written: rename the inputs named above so that their names differ in more than " +
        ... "letter case and the characters that become _ in a folder name"
    endif

    @curvoroPlanSpeakers

    # Nothing is written before this point.
    # The highest folder that the extraction makes, removed again when it
    # writes no run.
    .created$ = ""
    .up$ = .runspath$
    while .up$ <> "" and not fileReadable (.up$)
        .created$ = .up$
        .up$ = left$ (.up$, rindex (.up$, "/") - 1)
    endwhile
    @curvoroMakeFolders: .work$
    writeFileLine: .work$ + "/created", .created$
    writeFile: .work$ + "/plan.tsv", ""
    writeFile: .work$ + "/tiers", ""
    for .o to .others
        appendFileLine: .work$ + "/tiers", .other$ [.o]
    endfor
    .extract = 0
    for .k to curvoroItem.count
        if curvoroItem.problems$ [.k] = ""
            .extract += 1
            appendFileLine: .work$ + "/plan.tsv", .k, tab$, curvoroItem.recordings$ [.k], tab$, curvoroItem.files$ [.k],
            ... tab$, curvoroItem.grids$ [.k], tab$, curvoroItem.gridfiles$ [.k], tab$, curvoroItem.folders$ [.k]
        else
            @curvoroPart: .k
            writeFile: curvoroPart.base$ + "info", ""
            writeFile: curvoroPart.base$ + "skipped", ""
            @curvoroSkip: curvoroItem.files$ [.k], "", "", curvoroItem.problems$ [.k]
        endif
    endfor
    writeFileLine: .work$ + "/count", curvoroItem.count, " ", .extract
    # Each item's reference and speaker columns (none without a speakers
    # file), one line each in item order.
    writeFile: .work$ + "/speakers", ""
    for .c to curvoroPlanSpeakers.columns
        appendFileLine: .work$ + "/speakers", curvoroPlanSpeakers.column$ [.c]
    endfor
    writeFile: .work$ + "/references", ""
    if curvoroPlanSpeakers.columns > 0
        for .k to curvoroItem.count
            appendFileLine: .work$ + "/references", curvoroPlanSpeakers.reference [.k], curvoroPlanSpeakers.fields$ [.k]
        endfor
    endif
endproc

# With a speakers file (a tab-separated table whose first column is
# "recording", the second "speaker", then any further per-recording
# columns): each item's row, matched by its file name in the manifest or
# that name without its extension; .columns, the column names after
# "recording"; .fields$ [k], item k's values of them, each after a tab; and
# with semitones re the speaker's median, .reference [k], the median f0 of
# the voiced frames of all the recordings of item k's speaker (0
# otherwise). Stops before anything is written on a recording that the
# file does not list.
procedure curvoroPlanSpeakers
    .columns = 0
    for .k to curvoroItem.count
        .fields$ [.k] = ""
        .reference [.k] = 0
        .speaker$ [.k] = ""
    endfor
    .file$ = curvoroSettings.speakersfile$
    if .file$ <> ""
        .table = nocheck Read Table from tab-separated file: .file$
        .type$ = if .table = undefined then "" else extractWord$ (selected$ (), "") fi
        if .type$ <> "Table"
            @curvoroFail: "cannot read the speakers file " + curvoroSettings.speakersgiven$ + " as a tab-separated table"
        endif
        .ncol = Get number of columns
        .first$ = ""
        .second$ = ""
        if .ncol >= 2
            .first$ = Get column label: 1
            .second$ = Get column label: 2
        endif
        if .first$ <> "recording" or .second$ <> "speaker"
            @curvoroFail: "the speakers file " + curvoroSettings.speakersgiven$ + " needs the columns recording " +
            ... "and speaker first, then any others"
        endif
        .reserved$ = " dir file interval label start end unit scale reference floor ceiling recording "
        for .c from 2 to .ncol
            selectObject: .table
            .name$ = Get column label: .c
            if index (.reserved$, " " + .name$ + " ") > 0
                @curvoroFail: "the speakers file's column " + .name$ + " has the name of a column of the manifest"
            endif
            .reserved$ = .reserved$ + .name$ + " "
            .columns += 1
            .column$ [.columns] = .name$
        endfor
        .rows = Get number of rows
        for .k to curvoroItem.count
            if curvoroItem.problems$ [.k] = "" and curvoroItem.recordings$ [.k] <> ""
                .name$ = curvoroItem.files$ [.k]
                .bare$ = if rindex (.name$, ".") > 0 then left$ (.name$, rindex (.name$, ".") - 1) else .name$ fi
                .found = 0
                for .r to .rows
                    selectObject: .table
                    .recording$ = Get value: .r, "recording"
                    if .found = 0 and (.recording$ = .name$ or .recording$ = .bare$)
                        .found = .r
                    endif
                endfor
                if .found = 0
                    @curvoroError: .name$ + " is not in the speakers file " + curvoroSettings.speakersgiven$
                else
                    for .c to .columns
                        selectObject: .table
                        .value$ = Get value: .found, .column$ [.c]
                        .value$ = if .value$ = "?" then "" else .value$ fi
                        @curvoroField: .value$
                        .fields$ [.k] = .fields$ [.k] + tab$ + curvoroField.text$
                    endfor
                    selectObject: .table
                    .speaker$ [.k] = Get value: .found, "speaker"
                endif
            endif
        endfor
        removeObject: .table
        if curvoroPlan.errors > 0
            @curvoroFail: "nothing was written: add the recordings named above to the speakers file"
        endif
        if curvoroSettings.median
            @curvoroSpeakerMedians
        endif
    endif
endproc

# The median f0 of each speaker over all their recordings, pitch analysed
# as the extraction analyses it.
procedure curvoroSpeakerMedians
    for .k to curvoroItem.count
        .done [.k] = 0
    endfor
    for .k to curvoroItem.count
        if curvoroPlanSpeakers.speaker$ [.k] <> "" and not .done [.k]
            curvoroVoiced.n = 0
            for .j from .k to curvoroItem.count
                if curvoroPlanSpeakers.speaker$ [.j] = curvoroPlanSpeakers.speaker$ [.k]
                    .done [.j] = 1
                    .sound = nocheck Read from file: curvoroItem.recordings$ [.j]
                    .type$ = if .sound = undefined then "" else extractWord$ (selected$ (), "") fi
                    if .type$ = "Sound"
                        @curvoroPitch: .sound, curvoroSettings.floor, curvoroSettings.ceiling
                        if curvoroPitch.pitch <> 0
                            @curvoroVoiced: curvoroPitch.pitch
                            removeObject: curvoroPitch.pitch
                        endif
                    endif
                    if .sound <> undefined
                        removeObject: .sound
                    endif
                endif
            endfor
            @curvoroMedian
            for .j from .k to curvoroItem.count
                if curvoroPlanSpeakers.speaker$ [.j] = curvoroPlanSpeakers.speaker$ [.k]
                    curvoroPlanSpeakers.reference [.j] = curvoroMedian.hertz
                endif
            endfor
        endif
    endfor
endproc

# Appends the f0 of the voiced frames of .pitch to .values [1 .. .n].
procedure curvoroVoiced: .pitch
    selectObject: .pitch
    .frames = Get number of frames
    for .f to .frames
        .value = Get value in frame: .f, "Hertz"
        if .value <> undefined
            .n += 1
            .values [.n] = .value
        endif
    endfor
endproc

# .hertz: the median of curvoroVoiced's values (the middle one, or the
# mean of the two middle ones), rounded to 0.01 Hz as the files give it;
# 100 when there are none.
procedure curvoroMedian
    .n = curvoroVoiced.n
    .hertz = 100
    if .n > 0
        .v# = zero# (.n)
        for .i to .n
            .v# [.i] = curvoroVoiced.values [.i]
        endfor
        .v# = sort# (.v#)
        .middle = (.n + 1) / 2
        .hertz = (.v# [floor (.middle)] + .v# [ceiling (.middle)]) / 2
    endif
    .hertz = number (fixed$ (.hertz, 2))
endproc

# A runs folder that is in use is never written into: one with runs.tsv
# only when they are to be replaced (.replace 1: curvoro-extract --replace
# removes them before the extraction writes), and never one that holds
# anything else, unless the command has just removed a stopped extraction
# from it (.replace 2), whose folder it was.
procedure curvoroCheckRuns
    .path$ = curvoroSettings.runspath$
    .runs$ = curvoroSettings.runs$
    if fileReadable (.path$)
        @curvoroIsFolder: .path$
        if not curvoroIsFolder.yes
            @curvoroFail: "the runs folder " + .runs$ + " is not a folder"
        endif
        if fileReadable (curvoroSettings.work$)
            @curvoroFail: "another extraction is writing into " + .runs$ + ", or one was stopped: go on with it " +
            ... "with curvoro-extract --resume, or start over with curvoro-extract --replace"
        endif
        if fileReadable (.path$ + "/runs.tsv")
            if not curvoroSettings.replace
                @curvoroFail: .runs$ + " already holds runs (" + .runs$ + "/runs.tsv): give curvoro-extract --replace " +
                ... "to replace them (it removes exactly the run directories that runs.tsv lists), or choose " +
                ... "another runs folder"
            endif
        elsif curvoroSettings.replace <> 2
            .files = Create Strings as file list: "files", .path$ + "/*"
            .nfiles = Get number of strings
            .folders = Create Strings as folder list: "folders", .path$ + "/*"
            .nfolders = Get number of strings
            removeObject: .files, .folders
            if .nfiles + .nfolders > 0
                @curvoroFail: "the runs folder " + .runs$ + " is not empty and holds no runs.tsv: choose an empty " +
                ... "or a new folder"
            endif
        endif
    endif
endproc

# Finds the syllable tier of item .k's TextGrid and the other interval
# tiers, whose names become the manifest's last columns in the order they
# are first met.
procedure curvoroPlanGrid: .k
    .textgrid = nocheck Read from file: curvoroItem.grids$ [.k]
    .type$ = if .textgrid = undefined then "" else extractWord$ (selected$ (), "") fi
    if .type$ <> "TextGrid"
        curvoroItem.problems$ [.k] = curvoroItem.gridfiles$ [.k] + " cannot be read as a TextGrid"
        if .textgrid <> undefined
            removeObject: .textgrid
        endif
    else
        @curvoroFindTier: .textgrid, curvoroSettings.tier$
        if curvoroFindTier.tier = 0
            curvoroItem.problems$ [.k] = curvoroItem.gridfiles$ [.k] + " has no interval tier """ +
            ... curvoroSettings.tier$ + """ (" + curvoroFindTier.list$ + ")"
        else
            selectObject: .textgrid
            .tiers = Get number of tiers
            for .t to .tiers
                .name$ = Get tier name: .t
                @curvoroField: .name$
                .name$ = curvoroField.text$
                .interval = Is interval tier: .t
                if .interval and .name$ <> curvoroSettings.tier$
                    .known = 0
                    for .o to curvoroPlan.others
                        if curvoroPlan.other$ [.o] = .name$
                            .known = 1
                        endif
                    endfor
                    if not .known
                        curvoroPlan.others += 1
                        curvoroPlan.other$ [curvoroPlan.others] = .name$
                    endif
                endif
            endfor
        endif
        removeObject: .textgrid
    endif
endproc

# .tier: the first interval tier named .name$ (0 when there is none), and
# .list$ what the TextGrid has instead.
procedure curvoroFindTier: .textgrid, .name$
    selectObject: .textgrid
    .tiers = Get number of tiers
    .tier = 0
    .list$ = ""
    for .t to .tiers
        .this$ = Get tier name: .t
        .interval = Is interval tier: .t
        if .interval
            if .this$ = .name$ and .tier = 0
                .tier = .t
            endif
            .list$ = .list$ + (if .list$ = "" then "" else ", " fi) + """" + .this$ + """"
        endif
    endfor
    .list$ = if .list$ = "" then "it has no interval tiers" else "its interval tiers: " + .list$ fi
endproc

# The part files of item .k in the work folder.
procedure curvoroPart: .k
    .base$ = curvoroSettings.work$ + "/" + string$ (.k) + "."
endproc

# A row of skipped.tsv and its message, into the parts of the current item.
procedure curvoroSkip: .file$, .interval$, .label$, .reason$
    @curvoroField: .file$
    .row$ = curvoroField.text$ + tab$ + .interval$ + tab$
    @curvoroField: .label$
    .row$ = .row$ + curvoroField.text$ + tab$ + .reason$
    appendFileLine: curvoroPart.base$ + "skipped", .row$
    .where$ = if .interval$ = "" then "" else " interval " + .interval$ + " """ + .label$ + """" fi
    appendFileLine: curvoroPart.base$ + "info", "skipped ", .file$, .where$, ": ", .reason$
endproc

# The speaker columns of the plan (curvoroExtractJob.speakercolumns, their
# names .speakercolumn$ [c]) and, for curvoroUnitOf, each item's line of
# the references (.referenceline$ [k]).
procedure curvoroReadSpeakers
    curvoroExtractJob.speakercolumns = 0
    .work$ = curvoroSettings.work$
    if fileReadable (.work$ + "/speakers") and readFile$ (.work$ + "/speakers") <> ""
        .names = Read Strings from raw text file: .work$ + "/speakers"
        curvoroExtractJob.speakercolumns = Get number of strings
        for .c to curvoroExtractJob.speakercolumns
            curvoroExtractJob.speakercolumn$ [.c] = Get string: .c
        endfor
        removeObject: .names
        .lines = Read Strings from raw text file: .work$ + "/references"
        .n = Get number of strings
        for .k to .n
            .referenceline$ [.k] = Get string: .k
        endfor
        removeObject: .lines
    endif
endproc

# The unit of item .k's runs, whose Pitch is .pitch, analysed between
# .floor and .ceiling Hz: .reference (Hz at 0 st; 0 for Hz), the data's
# header line .line$ and the manifest's fields from unit on, each after a
# tab (.columns$: unit, scale, reference, floor, ceiling and the speaker
# columns).
procedure curvoroUnitOf: .k, .pitch, .floor, .ceiling
    .fields$ = ""
    .reference = 0
    if curvoroExtractJob.speakercolumns > 0
        .line$ = curvoroReadSpeakers.referenceline$ [.k]
        .at = index (.line$, tab$)
        .fields$ = mid$ (.line$, .at, length (.line$))
        .reference = number (left$ (.line$, .at - 1))
    endif
    if curvoroSettings.unit$ = "st" and not curvoroSettings.median
        .reference = 100
    elsif curvoroSettings.median and .reference = 0
        curvoroVoiced.n = 0
        @curvoroVoiced: .pitch
        @curvoroMedian
        .reference = curvoroMedian.hertz
    endif
    .floortext$ = fixed$ (.floor, 2)
    .ceilingtext$ = fixed$ (.ceiling, 2)
    if curvoroSettings.unit$ = "st"
        .referencetext$ = fixed$ (.reference, 2)
        .line$ = "unit: st scale: 10 reference: " + .referencetext$ + " Hz floor: " + .floortext$ + " Hz ceiling: " +
        ... .ceilingtext$ + " Hz"
    else
        .referencetext$ = ""
        .line$ = "unit: Hz scale: 1 floor: " + .floortext$ + " Hz ceiling: " + .ceilingtext$ + " Hz"
    endif
    .columns$ = tab$ + curvoroSettings.unit$ + tab$ + string$ (curvoroSettings.scale) + tab$ + .referencetext$ + tab$ +
    ... .floortext$ + tab$ + .ceilingtext$ + .fields$
endproc

procedure curvoroExtractJob: .job, .jobs
    .work$ = curvoroSettings.work$
    .plan = Read Strings from raw text file: .work$ + "/plan.tsv"
    .n = Get number of strings
    curvoroExtractJob.others = 0
    if fileReadable (.work$ + "/tiers") and readFile$ (.work$ + "/tiers") <> ""
        .tiers = Read Strings from raw text file: .work$ + "/tiers"
        .others = Get number of strings
        for .o to .others
            .other$ [.o] = Get string: .o
        endfor
        removeObject: .tiers
    endif
    @curvoroReadSpeakers
    for .e from .job to .n
        if (.e - .job) mod .jobs = 0
            selectObject: .plan
            .line$ = Get string: .e
            for .field to 6
                @curvoroTab: .line$, .field
                .field$ [.field] = curvoroTab.text$
            endfor
            # A recording with its done marker was finished by an extraction
            # that was stopped later (the command removes a marker that is
            # not whole, and the recording's runs with it).
            @curvoroPart: number (.field$ [1])
            if not fileReadable (curvoroPart.base$ + "done")
                @curvoroExtractItem: number (.field$ [1]), .field$ [2], .field$ [3], .field$ [4], .field$ [5],
                ... .field$ [6]
            endif
        endif
    endfor
    removeObject: .plan
endproc

# One recording into its parts: .k.rows (rows of runs.tsv), .k.skipped,
# .k.info (messages), .k.range (the pitch range chosen) and, last, .k.done
# (the counts: written, skipped, unlabelled).
procedure curvoroExtractItem: .k, .recording$, .file$, .grid$, .gridfile$, .folder$
    @curvoroPart: .k
    .base$ = curvoroPart.base$
    writeFile: .base$ + "rows", ""
    writeFile: .base$ + "skipped", ""
    writeFile: .base$ + "info", ""
    writeFile: .base$ + "range", ""
    .written = 0
    .skipped = 0
    .pauses = 0
    .sound = nocheck Read from file: .recording$
    .type$ = if .sound = undefined then "" else extractWord$ (selected$ (), "") fi
    if .type$ <> "Sound"
        if .sound <> undefined
            removeObject: .sound
        endif
        @curvoroSkip: .file$, "", "", "cannot be read as a sound"
        .skipped += 1
    else
        @curvoroPitch: .sound, curvoroSettings.floor, curvoroSettings.ceiling
        .pitch = curvoroPitch.pitch
    endif
    if .type$ = "Sound" and .pitch = 0
        removeObject: .sound
        @curvoroSkip: .file$, "", "", "too short for the pitch analysis"
        .skipped += 1
    elsif .type$ = "Sound"
        writeFileLine: .base$ + "range", "pitch range of ", .file$, tab$, curvoroPitch.floor, ":", curvoroPitch.ceiling
        @curvoroUnitOf: .k, .pitch, curvoroPitch.floor, curvoroPitch.ceiling
        .reference = curvoroUnitOf.reference
        .unitline$ = curvoroUnitOf.line$
        .extra$ = curvoroUnitOf.columns$
        if .grid$ <> ""
            .textgrid = Read from file: .grid$
            @curvoroFindTier: .textgrid, curvoroSettings.tier$
            .syllables = curvoroFindTier.tier
            # The other tiers' columns, each from the first interval tier
            # of its name; a second one of the same name is named.
            for .o to curvoroExtractJob.others
                .column [.o] = 0
            endfor
            .tiers = Get number of tiers
            for .t to .tiers
                .name$ = Get tier name: .t
                @curvoroField: .name$
                .interval = Is interval tier: .t
                for .o to curvoroExtractJob.others
                    if .interval and .t <> .syllables and curvoroField.text$ = curvoroExtractJob.other$ [.o]
                        if .column [.o] = 0
                            .column [.o] = .t
                        else
                            appendFileLine: .base$ + "info", .gridfile$, " has more than one interval tier """,
                            ... curvoroField.text$, """: its column holds the first"
                        endif
                    endif
                endfor
            endfor
            .intervals = Get number of intervals: .syllables
            .labelled = 0
            for .i to .intervals
                selectObject: .textgrid
                .label$ = Get label of interval: .syllables, .i
                if index_regex (.label$, "\S") = 0
                    .pauses += 1
                else
                    .labelled += 1
                    .start = Get start time of interval: .syllables, .i
                    .end = Get end time of interval: .syllables, .i
                    .tiers$ = ""
                    for .o to curvoroExtractJob.others
                        .value$ = ""
                        if .column [.o] > 0
                            .at = Get interval at time: .column [.o], (.start + .end) / 2
                            .value$ = Get label of interval: .column [.o], .at
                        endif
                        @curvoroField: .value$
                        .tiers$ = .tiers$ + tab$ + curvoroField.text$
                    endfor
                    @curvoroRunName: .i, .intervals, .label$
                    @curvoroExtractRun: .i, .label$, curvoroRunName.name$, .start, .end
                endif
            endfor
            removeObject: .textgrid
            if .labelled = 0
                @curvoroSkip: .file$, "", "", "no labelled interval in its tier """ + curvoroSettings.tier$ + """"
                .skipped += 1
            endif
        else
            # A time range of one sound, without a TextGrid.
            .tiers$ = ""
            .end = curvoroRange.end
            if .end <= 0
                selectObject: .sound
                .end = Get end time
            endif
            @curvoroRunName: 1, 1, "range"
            @curvoroExtractRun: 1, "range", curvoroRunName.name$, curvoroRange.start, .end
        endif
        removeObject: .sound, .pitch
    endif
    writeFileLine: .base$ + "done", .written, " ", .skipped, " ", .pauses
endproc

procedure curvoroExtractRun: .interval, .label$, .name$, .start, .end
    .rel$ = curvoroExtractItem.folder$ + "/" + .name$ + "/"
    @curvoroWriteRun: curvoroExtractItem.pitch, curvoroSettings.runspath$ + "/" + .rel$, .name$,
    ... "sound: " + curvoroExtractItem.file$ + ", interval " + string$ (.interval) + ": " + .label$,
    ... .start, .end, curvoroExtractItem.reference, curvoroSettings.scale, curvoroExtractItem.unitline$,
    ... curvoroSettings.fill, curvoroSettings.slopemin, curvoroSettings.slopemax,
    ... curvoroSettings.offsetmin, curvoroSettings.offsetmax, curvoroSettings.ratemin, curvoroSettings.ratemax,
    ... curvoroSettings.holdrate
    if curvoroWriteRun.written
        @curvoroManifestRow: curvoroSettings.runs$ + "/" + .rel$, curvoroExtractItem.file$, .interval, .label$,
        ... .start, .end, curvoroExtractItem.extra$ + curvoroExtractItem.tiers$
        appendFileLine: curvoroExtractItem.base$ + "rows", curvoroManifestRow.text$
        curvoroExtractItem.written += 1
    else
        @curvoroSkip: curvoroExtractItem.file$, string$ (.interval), .label$,
        ... string$ (curvoroWriteRun.voiced) + " voiced frames, fewer than 3"
        curvoroExtractItem.skipped += 1
    endif
endproc

# The manifest's layout has this one home. A tier named like one of its
# own columns (or of those it is to gain) is prefixed with "tier_".
procedure curvoroManifestHeader
    .text$ = "dir" + tab$ + "file" + tab$ + "interval" + tab$ + "label" + tab$ + "start" + tab$ + "end" + tab$ +
    ... "unit" + tab$ + "scale" + tab$ + "reference" + tab$ + "floor" + tab$ + "ceiling"
    .reserved$ = " dir file interval label start end unit scale reference floor ceiling "
    for .c to curvoroExtractJob.speakercolumns
        .text$ = .text$ + tab$ + curvoroExtractJob.speakercolumn$ [.c]
        .reserved$ = .reserved$ + curvoroExtractJob.speakercolumn$ [.c] + " "
    endfor
    for .o to curvoroExtractJob.others
        .name$ = curvoroExtractJob.other$ [.o]
        if index (.reserved$, " " + .name$ + " ") > 0 or .name$ = ""
            .name$ = "tier_" + .name$
        endif
        .text$ = .text$ + tab$ + .name$
    endfor
endproc

# .tiers$ holds the other tiers' fields, each after a tab.
procedure curvoroManifestRow: .dir$, .file$, .interval, .label$, .start, .end, .tiers$
    @curvoroField: .file$
    .text$ = .dir$ + tab$ + curvoroField.text$ + tab$ + string$ (.interval) + tab$
    @curvoroField: .label$
    .text$ = .text$ + curvoroField.text$ + tab$ + fixed$ (.start, 6) + tab$ + fixed$ (.end, 6) + .tiers$
endproc

procedure curvoroFinish: .into$, .removework
    .work$ = curvoroSettings.work$
    .runs$ = curvoroSettings.runs$
    .runspath$ = curvoroSettings.runspath$
    .counts$# = splitByWhitespace$# (readFile$ (.work$ + "/count"))
    .items = number (.counts$# [1])
    .written = 0
    .skipped = 0
    .pauses = 0
    for .k to .items
        @curvoroPart: .k
        if fileReadable (curvoroPart.base$ + "done")
            .done$# = splitByWhitespace$# (readFile$ (curvoroPart.base$ + "done"))
            .written += number (.done$# [1])
            .skipped += number (.done$# [2])
            .pauses += number (.done$# [3])
        else
            # Skipped when the plan was made.
            .skipped += 1
        endif
        if fileReadable (curvoroPart.base$ + "info")
            .info$ = readFile$ (curvoroPart.base$ + "info")
            if .info$ <> ""
                appendInfo: .info$
            endif
        endif
    endfor
    if .written = 0
        if .removework
            @curvoroRemoveWork
        endif
        @curvoroFail: "no run directory was written (see the messages above), so nothing was kept"
    endif

    .tiers = 0
    curvoroExtractJob.others = 0
    if readFile$ (.work$ + "/tiers") <> ""
        .tiers = Read Strings from raw text file: .work$ + "/tiers"
        curvoroExtractJob.others = Get number of strings
        for .o to curvoroExtractJob.others
            curvoroExtractJob.other$ [.o] = Get string: .o
        endfor
        removeObject: .tiers
    endif
    @curvoroReadSpeakers
    @curvoroManifestHeader
    writeFileLine: .into$ + "/runs.tsv", curvoroManifestHeader.text$
    writeFileLine: .into$ + "/skipped.tsv", "file", tab$, "interval", tab$, "label", tab$, "reason"
    @curvoroWriteSettings: .into$ + "/settings.tsv"
    for .k to .items
        @curvoroPart: .k
        if fileReadable (curvoroPart.base$ + "rows")
            appendFile: .into$ + "/runs.tsv", readFile$ (curvoroPart.base$ + "rows")
        endif
        appendFile: .into$ + "/skipped.tsv", readFile$ (curvoroPart.base$ + "skipped")
        if fileReadable (curvoroPart.base$ + "range")
            appendFile: .into$ + "/settings.tsv", readFile$ (curvoroPart.base$ + "range")
        endif
    endfor
    if .removework
        @curvoroRemoveWork
    endif
    appendInfoLine: "run directories written: ", .written, ", listed in ", .runs$, "/runs.tsv; skipped: ", .skipped,
    ... ", listed in ", .runs$, "/skipped.tsv; unlabelled intervals (not extracted): ", .pauses
endproc

# What made the runs, so that a table can be traced to it, into .file$: one
# setting a line, the pitch range of each recording last.
procedure curvoroWriteSettings: .file$
    @curvoroVersion
    @curvoroTimeStep
    writeFileLine: .file$, "setting", tab$, "value"
    appendFileLine: .file$, "curvoro", tab$, curvoroVersion.text$
    appendFileLine: .file$, "praat", tab$, praatVersion$
    appendFile: .file$, curvoroSettings.inputs$
    appendFileLine: .file$, "runs", tab$, curvoroSettings.runs$
    appendFileLine: .file$, "tier", tab$, curvoroSettings.tier$
    appendFileLine: .file$, "pitch analysis", tab$, "To Pitch (ac)"
    appendFileLine: .file$, "pitch time step", tab$, curvoroTimeStep.seconds
    .range$ = if curvoroSettings.floor = 0 then "auto" else string$ (curvoroSettings.floor) + ":" +
    ... string$ (curvoroSettings.ceiling) fi
    appendFileLine: .file$, "pitch range", tab$, .range$
    appendFileLine: .file$, "units", tab$, curvoroSettings.unit$
    appendFileLine: .file$, "scale", tab$, curvoroSettings.scale
    if curvoroSettings.unit$ = "st"
        appendFileLine: .file$, "reference", tab$, if curvoroSettings.median then "median" else "100" fi
    endif
    if curvoroSettings.speakersfile$ <> ""
        appendFileLine: .file$, "speakers", tab$, curvoroSettings.speakersgiven$
    endif
    appendFileLine: .file$, "unvoiced frames", tab$, if curvoroSettings.fill then "filled" else "left out" fi
    appendFileLine: .file$, "slope", tab$, curvoroSettings.slopemin, ":", curvoroSettings.slopemax
    appendFileLine: .file$, "offset", tab$, curvoroSettings.offsetmin, ":", curvoroSettings.offsetmax
    appendFileLine: .file$, "rate", tab$, curvoroSettings.ratemin, ":", curvoroSettings.ratemax
    appendFileLine: .file$, "hold rate", tab$, if curvoroSettings.holdrate then "yes" else "no" fi
endproc

procedure curvoroRemoveWork
    .work$ = curvoroSettings.work$
    .counts$# = splitByWhitespace$# (readFile$ (.work$ + "/count"))
    .created$ = replace_regex$ (readFile$ (.work$ + "/created"), "\n$", "", 0)
    for .k to number (.counts$# [1])
        @curvoroPart: .k
        for .part to 5
            .name$ = if .part = 1 then "rows" else if .part = 2 then "skipped" else if .part = 3 then "info"
            ... else if .part = 4 then "range" else "done" fi fi fi fi
            deleteFile: curvoroPart.base$ + .name$
        endfor
    endfor
    deleteFile: .work$ + "/plan.tsv"
    deleteFile: .work$ + "/tiers"
    deleteFile: .work$ + "/speakers"
    deleteFile: .work$ + "/references"
    deleteFile: .work$ + "/count"
    deleteFile: .work$ + "/created"
    deleteFile: .work$
    # The folders that the extraction made are empty again when it wrote
    # no run; deleting a folder that holds anything fails harmlessly.
    if .created$ <> "" and curvoroFinish.written = 0
        .folder$ = curvoroSettings.runspath$
        repeat
            deleteFile: .folder$
            .last$ = .folder$
            .folder$ = left$ (.folder$, rindex (.folder$, "/") - 1)
        until .last$ = .created$ or .folder$ = ""
    endif
endproc

# The inputs of a corpus folder and its subfolders, in the order of their
# names: every recording (.wav or .flac in any letter case) with the
# TextGrid of the same name beside it (.TextGrid in any letter case), and
# every recording or TextGrid that has no partner, to be named as skipped.
# A recording's runs go into RUNS/SUBFOLDERS/NAME/, each name made safe.
procedure curvoroScanCorpus: .given$
    @curvoroGiven: .given$
    .corpus$ = curvoroGiven.text$
    @curvoroPath: .corpus$
    .path$ = curvoroPath.path$
    @curvoroIsFolder: .path$
    if not curvoroIsFolder.yes
        @curvoroFail: "cannot open the corpus folder " + .corpus$
    endif
    # Each file as "BASE<tab>KIND<tab>NAME", so that a sort puts the
    # files of one base name together: KIND 1 a TextGrid, 2 a recording.
    .files = Create Strings from tokens: "files", "", tab$
    .folders = 1
    .folder$ [1] = ""
    .next = 0
    while .next < .folders
        .next += 1
        .rel$ = .folder$ [.next]
        .list = Create Strings as file list: "list", .path$ + "/" + .rel$ + "*"
        .n = Get number of strings
        for .i to .n
            selectObject: .list
            .name$ = Get string: .i
            .dot = rindex (.name$, ".")
            .extension$ = if .dot > 0 then replace_regex$ (mid$ (.name$, .dot + 1, length (.name$)), ".", "\L&", 0) else "" fi
            .kind = if .extension$ = "textgrid" then 1 else if .extension$ = "wav" or .extension$ = "flac" then 2 else 0 fi fi
            if .kind > 0 and .dot > 1
                selectObject: .files
                Insert string: 0, .rel$ + left$ (.name$, .dot - 1) + tab$ + string$ (.kind) + tab$ + .rel$ + .name$
            endif
        endfor
        removeObject: .list
        # Folders nested deeper than this are a loop of links.
        if length (replace_regex$ (.rel$, "[^/]", "", 0)) < 40
            .list = Create Strings as folder list: "list", .path$ + "/" + .rel$ + "*"
            Sort
            .n = Get number of strings
            for .i to .n
                .name$ = Get string: .i
                .folders += 1
                .folder$ [.folders] = .rel$ + .name$ + "/"
            endfor
            removeObject: .list
        endif
    endwhile
    selectObject: .files
    Sort
    .n = Get number of strings
    .i = 1
    while .i <= .n
        selectObject: .files
        .line$ = Get string: .i
        @curvoroTab: .line$, 1
        .base$ = curvoroTab.text$
        .grids = 0
        .recordings = 0
        .j = .i
        .same = 1
        while .j <= .n and .same
            selectObject: .files
            .line$ = Get string: .j
            @curvoroTab: .line$, 1
            .same = curvoroTab.text$ = .base$
            if .same
                @curvoroTab: .line$, 3
                .name$ = curvoroTab.text$
                @curvoroTab: .line$, 2
                if curvoroTab.text$ = "1"
                    .grids += 1
                    .grid$ [.grids] = .name$
                else
                    .recordings += 1
                    .recording$ [.recordings] = .name$
                endif
                .j += 1
            endif
        endwhile
        .i = .j
        # The folder under RUNS: each part of the name made safe.
        .safe$ = ""
        .rest$ = .base$
        repeat
            .slash = index (.rest$, "/")
            .part$ = if .slash > 0 then left$ (.rest$, .slash - 1) else .rest$ fi
            .rest$ = if .slash > 0 then mid$ (.rest$, .slash + 1, length (.rest$)) else "" fi
            @curvoroSafeName: .part$
            .safe$ = .safe$ + (if .safe$ = "" then "" else "/" fi) + curvoroSafeName.name$
        until .slash = 0
        if .grids > 1
            @curvoroError: """" + .grid$ [1] + """ and """ + .grid$ [2] + """ are both the TextGrid of " + .base$
        endif
        .unsafe = index_regex (.base$, "[\t\n\r]") > 0
        if .recordings = 0
            @curvoroItem: "", .grid$ [1], "", "", "", if .unsafe then "its name holds a tab or a line break" else "no recording" fi
        endif
        for .r to .recordings
            .problem$ = if .unsafe then "its name holds a tab or a line break" else if .grids = 0 then "no TextGrid" else "" fi fi
            .gridpath$ = if .grids = 0 then "" else .path$ + "/" + .grid$ [1] fi
            .gridfile$ = if .grids = 0 then "" else .grid$ [1] fi
            @curvoroItem: .path$ + "/" + .recording$ [.r], .recording$ [.r], .gridpath$, .gridfile$, .safe$, .problem$
        endfor
    endwhile
    removeObject: .files
    if curvoroItem.count = 0
        @curvoroFail: "the corpus folder " + .corpus$ + " holds no recording (NAME.wav or NAME.flac) and no " +
        ... "TextGrid, nor do its subfolders"
    endif
endproc
