# makegrids.praat LIST
# The tests' TextGrids for recordings synthesized by espeak-ng. LIST (a
# full path) holds one line per recording, tab-separated: the sound and
# the TextGrid to write (full paths), the name of the syllable tier, the
# syllables' labels (separated by spaces; "x" and a number when they run
# out) and options separated by commas: "short" adds a labelled interval of
# 2 ms in the first pause, "flac" saves the sound as FLAC beside
# it (same name, .flac) and deletes it. Each TextGrid has the syllable
# tier, an interval tier "tone" (1 to 4) and one named "label", from the
# pauses between words, and is saved as UTF-8 text.
form Make the tests' TextGrids
    sentence List
endform
Text writing preferences: "UTF-8"
recordings = Read Strings from raw text file: list$
lines = Get number of strings
for line to lines
    selectObject: recordings
    line$ = Get string: line
    field$# = splitByWhitespace$# (replace$ (line$, tab$, " | ", 0))
    # The fields: sound | grid | tier | labels... | options
    sound$ = field$# [1]
    grid$ = field$# [3]
    tier$ = field$# [5]
    labels$ = ""
    at = 7
    options$ = ""
    while at <= size (field$#)
        if field$# [at] = "|"
            options$ = if at < size (field$#) then field$# [at + 1] else "" fi
            at = size (field$#)
        else
            labels$ = labels$ + " " + field$# [at]
        endif
        at += 1
    endwhile
    labels$# = splitByWhitespace$# (labels$)
    sound = Read from file: sound$
    textgrid = To TextGrid (silences): 100, 0, -30, 0.05, 0.04, "", "s"
    Set tier name: 1, tier$
    Duplicate tier: 1, 2, "tone"
    Duplicate tier: 1, 3, "label"
    n = Get number of intervals: 1
    k = 0
    for i to n
        l$ = Get label of interval: 1, i
        if l$ = "s"
            k += 1
            text$ = if k <= size (labels$#) then labels$# [k] else "x" + string$ (k) fi
            Set interval text: 1, i, text$
            Set interval text: 2, i, string$ ((k - 1) mod 4 + 1)
            Set interval text: 3, i, "w" + string$ (k)
        endif
    endfor
    if index (options$, "short")
        pause = 0
        for i to n
            l$ = Get label of interval: 1, i
            if l$ = "" and pause = 0
                pause = i
            endif
        endfor
        start = Get start time of interval: 1, pause
        Insert boundary: 1, start + 0.001
        Insert boundary: 1, start + 0.003
        Set interval text: 1, pause + 1, "short"
    endif
    Save as text file: grid$
    if index (options$, "flac")
        selectObject: sound
        Save as FLAC file: left$ (sound$, rindex (sound$, ".")) + "flac"
        deleteFile: sound$
    endif
    removeObject: sound, textgrid
endfor
