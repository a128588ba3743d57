# curvoro-collect.praat
# Reads a table written by curvoro-batch (with its status column, and any
# columns carried in with --columns) into a Praat Table, one row per run
# directory. Results come from the table alone, never from the result
# files, so a fit that failed shows as failed (its status, empty numbers)
# and can never pass for a result left from an earlier run. With TABLEFILE
# the Table is also saved as a tab-separated file. Relative paths are taken
# from the folder Praat was started in.
#
#   praat --run curvoro-collect.praat FITS TABLEFILE

include curvoro-common.praat

form Read curvoro fits into a Table
    comment Files: relative ones are taken from the folder Praat was started in.
    sentence Fits_table
    sentence Table_file
endform

@curvoroUtf8
@curvoroRequire: fits_table$, "fits table"
@curvoroReadFits: fits_table$, "", 0
table = curvoroReadFits.table
Rename: "curvoro"
rows = Get number of rows
ok = 0
for row to rows
    status$ = Get value: row, "status"
    if status$ = "ok"
        ok += 1
    endif
endfor
if table_file$ <> ""
    @curvoroPath: table_file$
    Save as tab-separated file: curvoroPath.path$
endif
@curvoroRestore
selectObject: table
writeInfoLine: rows, " rows read, ", ok, " fitted, ", rows - ok, " failed"
