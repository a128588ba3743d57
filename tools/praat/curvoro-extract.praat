# curvoro-extract.praat
# Writes one curvoro run directory per labelled interval of a TextGrid tier
# (or one for a time range, when no TextGrid is given): the pitch contour of
# the interval as "data", and "config" from the form's fields with the
# interval's first f0 as the starting level. The run directories are listed
# in runs.txt in the output folder, with their labels, for
# curvoro-collect.praat.
#
#   praat --run curvoro-extract.praat SOUND TEXTGRID TIER FOLDER FLOOR CEILING
#       SLOPEMIN SLOPEMAX OFFSETMIN OFFSETMAX RATEMIN RATEMAX HOLDRATE START END
#
# Leave TEXTGRID empty ("") to take START to END of the sound (END 0 for the
# sound's end). Praat takes relative paths from this script's folder, so
# give full paths. Times are written in seconds and f0 in hertz, so slopes
# are in hertz per second and rates per second.

form Write curvoro run directories
    sentence Sound_file
    sentence TextGrid_file
    natural Tier 1
    sentence Output_folder curvoro-runs
    positive Pitch_floor 75
    positive Pitch_ceiling 600
    real Slope_minimum -300
    real Slope_maximum 300
    real Offset_minimum -20
    real Offset_maximum 20
    real Rate_minimum 10
    real Rate_maximum 60
    boolean Hold_rate 0
    real Start_time 0
    real End_time 0
endform

sound = Read from file: sound_file$
pitch = To Pitch: 0, pitch_floor, pitch_ceiling
createFolder: output_folder$
runs$ = output_folder$ + "/runs.txt"
writeFile: runs$, ""
written = 0
skipped = 0

if textGrid_file$ <> ""
    textgrid = Read from file: textGrid_file$
    intervals = Get number of intervals: tier
    for interval to intervals
        selectObject: textgrid
        label$ = Get label of interval: tier, interval
        if label$ <> ""
            start = Get start time of interval: tier, interval
            end = Get end time of interval: tier, interval
            @writerun: interval, label$, start, end
        endif
    endfor
else
    selectObject: sound
    end = End_time
    if end <= 0
        end = Get end time
    endif
    @writerun: 1, "range", start_time, end
endif

writeInfoLine: written, " run directories written to ", output_folder$, ", ", skipped, " intervals with fewer than 3 voiced frames skipped"

procedure writerun: .index, .label$, .start, .end
    selectObject: pitch
    .frames = Get number of frames
    .count = 0
    for .frame to .frames
        .time = Get time from frame number: .frame
        .f0 = Get value in frame: .frame, "Hertz"
        if .time >= .start and .time <= .end and .f0 <> undefined
            .count += 1
            .times [.count] = .time
            .values [.count] = .f0
        endif
    endfor
    if .count < 3
        skipped += 1
    else
        .name$ = right$ ("000" + string$ (.index), 4) + "_" + replace_regex$ (.label$, "[^A-Za-z0-9]", "_", 0)
        .folder$ = output_folder$ + "/" + .name$ + "/"
        createFolder: .folder$
        .data$ = .folder$ + "data"
        writeFileLine: .data$, "curvoro data written by curvoro-extract.praat"
        appendFileLine: .data$, "sound: ", sound_file$
        appendFileLine: .data$, "interval ", .index, ": ", .label$
        appendFileLine: .data$, "from ", fixed$ (.start, 6), " to ", fixed$ (.end, 6), " s"
        appendFileLine: .data$, "columns: frame label voicing time(s) f0(Hz)"
        appendFileLine: .data$, "----"
        appendFileLine: .data$, .count
        for .k to .count
            appendFileLine: .data$, .k, " ", .name$, " V ", fixed$ (.times [.k], 6), " ", fixed$ (.values [.k], 4)
        endfor
        .config$ = .folder$ + "config"
        writeFileLine: .config$, fixed$ (slope_minimum, 6), " ", fixed$ (slope_maximum, 6)
        appendFileLine: .config$, fixed$ (offset_minimum, 6), " ", fixed$ (offset_maximum, 6)
        appendFileLine: .config$, fixed$ (rate_minimum, 6), " ", fixed$ (rate_maximum, 6), " ", hold_rate
        appendFileLine: .config$, fixed$ (.values [1], 4), " 0 0"
        appendFileLine: runs$, .folder$, tab$, .label$
        written += 1
    endif
endproc
