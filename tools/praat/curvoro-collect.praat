# curvoro-collect.praat
# Reads the result of every run directory that curvoro-extract.praat listed
# in FOLDER/runs.txt into a Praat Table, one row per interval: its label,
# the fitted target (slope, height, rate), RMSE, correlation and the final
# state (level, velocity, acceleration). A directory whose fit failed has
# no result file and gets no row. With TABLEFILE the Table is also saved as
# a tab-separated file.
#
#   praat --run curvoro-collect.praat FOLDER TABLEFILE

form Read curvoro results into a Table
    sentence Output_folder curvoro-runs
    sentence Table_file
endform

runs = Read Strings from raw text file: output_folder$ + "/runs.txt"
lines = Get number of strings
table = Create Table with column names: "curvoro", 0, "label slope height rate rmse correlation level velocity acceleration"
missing = 0
for line to lines
    selectObject: runs
    entry$ = Get string: line
    tab = index (entry$, tab$)
    folder$ = left$ (entry$, tab - 1)
    label$ = mid$ (entry$, tab + 1, length (entry$) - tab)
    result$ = folder$ + "output"
    if fileReadable (result$)
        fields$# = splitByWhitespace$# (readFile$ (result$))
        selectObject: table
        Append row
        row = Get number of rows
        Set string value: row, "label", label$
        Set numeric value: row, "slope", number (fields$# [1])
        Set numeric value: row, "height", number (fields$# [2])
        Set numeric value: row, "rate", number (fields$# [3])
        Set numeric value: row, "level", number (fields$# [4])
        Set numeric value: row, "velocity", number (fields$# [5])
        Set numeric value: row, "acceleration", number (fields$# [6])
        Set numeric value: row, "rmse", number (fields$# [7])
        Set numeric value: row, "correlation", number (fields$# [8])
    else
        missing += 1
    endif
endfor
removeObject: runs

selectObject: table
if table_file$ <> ""
    Save as tab-separated file: table_file$
endif
rows = Get number of rows
writeInfoLine: rows, " results read, ", missing, " run directories without a result"
