#!/bin/sh
# readmequotes.sh SOURCE
# The README quotes the Slurm job script, the table readers and the Python
# example as indented code blocks; each must stand there exactly as the
# file in the tree holds it, so that what users copy is what the tests run.
set -eu
source=$1
status=0
for file in tools/slurm/curvoro-array.sbatch docs/readers/read-fits.R docs/readers/read_fits_pandas.py \
  docs/readers/read_fits_csv.py docs/readers/plot-tones.R docs/readers/slope-by-tone.R \
  python/examples/pitchtrack.py; do
  quoted=$(sed 's/^/    /; s/^    $//' "$source/$file")
  if ! quoted="$quoted" awk 'BEGIN { RS = "\001" } { exit index($0, ENVIRON["quoted"]) ? 0 : 1 }' "$source/README.md"; then
    echo "README.md does not quote $file as it stands"
    status=1
  fi
done
exit $status
