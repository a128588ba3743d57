# segment.praat SOUND TEXTGRID
# Cuts a recording of read speech into syllable-sized intervals by its
# intensity alone, and saves them as a TextGrid with one interval tier,
# "syllable": every syllable labelled "s", pauses unlabelled. Run once to
# make the TextGrids of tests/speech/; the tests use the saved TextGrids.
#
# 1. Intensity: To Intensity with a 100 Hz minimum pitch and 10 ms steps
#    (mean subtracted).
# 2. Pauses: frames more than 25 dB below the 99 % quantile of the
#    recording's intensity are silent; a sounding stretch shorter than
#    80 ms is taken as silent too.
# 3. Syllables: within each sounding stretch, every local intensity maximum
#    is a candidate nucleus; of two neighbouring nuclei whose deepest dip
#    between them lies less than 3 dB below the weaker one, the weaker goes,
#    until every dip is at least 3 dB deep. The boundaries are the deepest
#    frame of each remaining dip.
# 4. A syllable shorter than 60 ms is joined to its shorter neighbour in the
#    same stretch.
form Segment
    sentence Sound
    sentence Textgrid
endform
sound = Read from file: sound$
duration = Get total duration
intensity = To Intensity: 100, 0.01, "yes"
frames = Get number of frames
for i to frames
    db [i] = Get value in frame: i
    if db [i] = undefined
        db [i] = -300
    endif
    t [i] = Get time from frame number: i
endfor
top = Get quantile: 0, 0, 0.99
floor = top - 25

textgrid = Create TextGrid: 0, duration, "syllable", ""
i = 1
while i <= frames
    if db [i] >= floor
        first = i
        while i <= frames and db [i] >= floor
            i += 1
        endwhile
        last = i - 1
        if t [last] - t [first] >= 0.08
            @stretch: first, last
        endif
    else
        i += 1
    endif
endwhile
selectObject: textgrid
Save as text file: textgrid$

procedure stretch: .first, .last
    # Candidate nuclei: the local maxima.
    .n = 0
    for .i from .first to .last
        .left = if .i > .first then db [.i - 1] else -300 fi
        .right = if .i < .last then db [.i + 1] else -300 fi
        if db [.i] > .left and db [.i] >= .right
            .n += 1
            .peak [.n] = .i
        endif
    endfor
    # Drop the weaker of two nuclei whose dip is shallower than 3 dB.
    .changed = 1
    while .changed and .n > 1
        .changed = 0
        .worst = 0
        .worstdepth = 3
        for .k to .n - 1
            @dip: .peak [.k], .peak [.k + 1]
            .weaker = min (db [.peak [.k]], db [.peak [.k + 1]])
            .depth = .weaker - db [dip.at]
            if .depth < .worstdepth
                .worstdepth = .depth
                .worst = .k
            endif
        endfor
        if .worst > 0
            .drop = if db [.peak [.worst]] < db [.peak [.worst + 1]] then .worst else .worst + 1 fi
            for .k from .drop to .n - 1
                .peak [.k] = .peak [.k + 1]
            endfor
            .n -= 1
            .changed = 1
        endif
    endwhile
    # Boundaries: the stretch's ends and the deepest frame of each dip.
    .edge [1] = t [.first] - 0.005
    for .k to .n - 1
        @dip: .peak [.k], .peak [.k + 1]
        .edge [.k + 1] = t [dip.at]
    endfor
    .edge [.n + 1] = t [.last] + 0.005
    # Join syllables shorter than 60 ms to their shorter neighbour.
    .joined = 1
    while .joined and .n > 1
        .joined = 0
        for .k to .n
            if .joined = 0 and .edge [.k + 1] - .edge [.k] < 0.06
                if .k = 1
                    .remove = 2
                elsif .k = .n
                    .remove = .n
                elsif .edge [.k] - .edge [.k - 1] < .edge [.k + 2] - .edge [.k + 1]
                    .remove = .k
                else
                    .remove = .k + 1
                endif
                for .j from .remove to .n
                    .edge [.j] = .edge [.j + 1]
                endfor
                .n -= 1
                .joined = 1
            endif
        endfor
    endwhile
    selectObject: textgrid
    for .k to .n + 1
        .at = max (0.001, min (duration - 0.001, .edge [.k]))
        nocheck Insert boundary: 1, .at
    endfor
    for .k to .n
        .middle = (.edge [.k] + .edge [.k + 1]) / 2
        .interval = Get interval at time: 1, .middle
        Set interval text: 1, .interval, "s"
    endfor
endproc

procedure dip: .a, .b
    .at = .a
    for .i from .a to .b
        if db [.i] < db [.at]
            .at = .i
        endif
    endfor
endproc
