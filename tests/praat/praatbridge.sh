#!/bin/sh
# praatbridge.sh CURVORO TOOLS
# The Praat bridge for real: synthesizes a short utterance with espeak-ng,
# makes a TextGrid with three labelled intervals and an empty one, writes
# the run directories with curvoro-extract.praat, fits each with curvoro,
# reads the results back with curvoro-collect.praat, and checks that every
# labelled interval has a run directory, a result and a Table row with
# finite values. Where praat or espeak-ng is missing it fails, or is
# skipped (77) when skips are allowed (tools/check --allow-skips).
set -eu
curvoro=$1
tools=$2
for program in praat espeak-ng; do
  command -v "$program" >/dev/null 2>&1 || {
    echo "Skipped: $program is not installed (Debian package $program)"
    [ "${CURVORO_ALLOW_SKIPS:-}" = 1 ] && exit 77
    exit 1
  }
done
work=$(mktemp -d /tmp/curvoro-praat-XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"

espeak-ng -w utterance.wav "ma ma ma ma"
cat > grid.praat <<'PRAAT'
sound = Read from file: "utterance.wav"
end = Get end time
textgrid = To TextGrid: "syllables", ""
Insert boundary: 1, end * 0.10
Insert boundary: 1, end * 0.35
Insert boundary: 1, end * 0.55
Insert boundary: 1, end * 0.75
Set interval text: 1, 2, "ma1"
Set interval text: 1, 3, "ma2"
Set interval text: 1, 4, "ma 3"
Save as text file: "utterance.TextGrid"
PRAAT
praat --run grid.praat

# Praat takes relative paths from the script's folder: give it full ones.
praat --run "$tools/curvoro-extract.praat" "$work/utterance.wav" "$work/utterance.TextGrid" 1 "$work/runs" \
  75 600 -300 300 -20 20 10 60 0 0 0
[ "$(wc -l < runs/runs.txt)" -eq 3 ] || { echo "expected 3 run directories:"; cat runs/runs.txt; exit 1; }

cut -f 1 runs/runs.txt | while read -r dir; do
  [ -f "${dir}config" ] && [ -f "${dir}data" ] || { echo "incomplete run directory $dir"; exit 1; }
  "$curvoro" "$dir"
  [ -s "${dir}output" ] || { echo "no result in $dir"; exit 1; }
done

praat --run "$tools/curvoro-collect.praat" "$work/runs" "$work/fits.tsv"
cat fits.tsv
[ "$(tail -n +2 fits.tsv | wc -l)" -eq 3 ] || { echo "expected 3 Table rows"; exit 1; }
[ "$(head -n 1 fits.tsv)" = "$(printf 'label\tslope\theight\trate\trmse\tcorrelation\tlevel\tvelocity\tacceleration')" ] \
  || { echo "unexpected columns"; exit 1; }
if tail -n +2 fits.tsv | cut -f 2- | grep -q -i -E 'undefined|nan|inf'; then
  echo "a Table value is not finite"
  exit 1
fi
tail -n +2 fits.tsv | cut -f 1 | tr '\n' ' ' | grep -q 'ma1 ma2 ma 3' || { echo "labels are not those of the intervals"; exit 1; }
