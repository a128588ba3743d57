#!/bin/sh
# readmequotes.sh SOURCE
# The README and the pages of docs/ quote the Slurm job script, the table
# readers and the Python example as indented code blocks; each must stand
# in its document exactly as the file in the tree holds it, so that what
# users copy is what the tests run.
set -eu
source=$1
status=0
while read -r file document; do
  quoted=$(sed 's/^/    /; s/^    $//' "$source/$file")
  if ! quoted="$quoted" awk 'BEGIN { RS = "\001" } { exit index($0, ENVIRON["quoted"]) ? 0 : 1 }' "$source/$document"; then
    echo "$document does not quote $file as it stands"
    status=1
  fi
done << QUOTES
tools/slurm/curvoro-array.sbatch docs/cluster.md
docs/readers/read-fits.R docs/tables.md
docs/readers/read_fits_pandas.py docs/tables.md
docs/readers/read_fits_csv.py docs/tables.md
docs/readers/plot-tones.R docs/tables.md
docs/readers/slope-by-tone.R docs/tables.md
python/examples/pitchtrack.py README.md
QUOTES
exit $status
