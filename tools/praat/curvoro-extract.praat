# curvoro-extract.praat
# Writes one curvoro run directory per labelled interval of a TextGrid tier
# (or one for a time range, when no TextGrid is given): the pitch contour of
# the interval as "data", and "config" from the form's fields with the
# interval's first f0 as the starting level. The run directories are listed
# in runs.txt in the output folder, with their labels. Every file is written
# as UTF-8, whatever the labels and the text-writing preference (which is
# put back afterwards).
#
#   praat --run curvoro-extract.praat SOUND TEXTGRID TIER FOLDER FLOOR CEILING
#       SLOPEMIN SLOPEMAX OFFSETMIN OFFSETMAX RATEMIN RATEMAX HOLDRATE START END
#
# Leave TEXTGRID empty ("") to take START to END of the sound (END 0 for the
# sound's end). Praat takes relative paths from this script's folder, so
# give full paths. Times are written in seconds and f0 in hertz, so slopes
# are in hertz per second and rates per second.

include curvoro-common.praat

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

@curvoroUtf8
sound = Read from file: sound_file$
@curvoroPitch: sound, pitch_floor, pitch_ceiling
pitch = curvoroPitch.pitch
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
            @run: interval, label$, start, end
        endif
    endfor
    removeObject: textgrid
else
    selectObject: sound
    end = end_time
    if end <= 0
        end = Get end time
    endif
    @run: 1, "range", start_time, end
endif
removeObject: sound, pitch
@curvoroRestore

writeInfoLine: written, " run directories written to ", output_folder$, ", ", skipped, " intervals with fewer than 3 voiced frames skipped"

procedure run: .index, .label$, .start, .end
    @curvoroSafeName: .label$
    .name$ = right$ ("000" + string$ (.index), 4) + "_" + curvoroSafeName.name$
    .folder$ = output_folder$ + "/" + .name$ + "/"
    @curvoroWriteRun: pitch, .folder$, .name$, "sound: " + sound_file$ + ", interval " + string$ (.index) + ": " + .label$,
    ... .start, .end, "Hertz", 0, slope_minimum, slope_maximum, offset_minimum, offset_maximum, rate_minimum,
    ... rate_maximum, hold_rate
    if curvoroWriteRun.written
        appendFileLine: runs$, .folder$, tab$, .label$
        written += 1
    else
        skipped += 1
    endif
endproc
