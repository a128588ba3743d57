#!/bin/sh
# praatbridge.sh BUILD TOOLS
# curvoro-extract.praat and curvoro-collect.praat for real, with Praat and
# a sound synthesized by espeak-ng, under a user whose Praat writes text as
# "try ASCII, then UTF-16": a TextGrid with labels outside ASCII gives run
# directories and a runs.tsv in UTF-8, and the preference is the user's
# again afterwards; the time-range mode (no TextGrid) works; the run
# directories fit; and curvoro-collect.praat reads curvoro-batch's table,
# so that a failed refit shows as failed instead of as the earlier result.
set -eu
build=$1
tools=$2
. "$(dirname "$0")/../support/needs.sh"
needs "praat, espeak-ng" praat espeak-ng
work=$(mktemp -d /tmp/curvoro-praat-XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir prefs
printf 'TextEncoding.outputEncoding: try ASCII, then UTF-16\n' > prefs/prefs5
praat() { command praat --pref-dir="$work/prefs" "$@"; }
utf8() {
  for file in "$@"; do
    iconv -f UTF-8 -t UTF-8 "$file" > /dev/null 2>&1 && ! grep -q -P '\x00' "$file" ||
      { echo "$file is not UTF-8:"; od -c "$file" | head -3; exit 1; }
  done
}

espeak-ng -w utterance.wav "ma ma ma ma"
cat > grid.praat <<'PRAAT'
sound = Read from file: "utterance.wav"
end = Get end time
textgrid = To TextGrid: "syllable", ""
Insert boundary: 1, end * 0.10
Insert boundary: 1, end * 0.35
Insert boundary: 1, end * 0.55
Insert boundary: 1, end * 0.75
Set interval text: 1, 2, "来"
Set interval text: 1, 3, "tā"
Set interval text: 1, 4, "ma 3"
Text writing preferences: "UTF-8"
Save as text file: "utterance.TextGrid"
PRAAT
praat --run grid.praat

# The preference is read again by a script of the user's after the
# extraction, in the same Praat: it must be theirs.
cat > user.praat <<PRAAT
runScript: "$tools/curvoro-extract.praat", "$work/utterance.wav", "$work/utterance.TextGrid", "syllable", "$work/runs",
... 75, 600, "Hertz", 0, -300, 300, -20, 20, 10, 60, 0, 0, 0
writeFile: "$work/user.txt", "来"
PRAAT
praat --run user.praat
[ "$(head -c 2 user.txt | od -An -tx1 | tr -d ' ')" = feff ] || { echo "the user's text-writing preference was not restored"; exit 1; }
[ "$(wc -l < runs/runs.tsv)" -eq 4 ] || { echo "expected 3 run directories:"; cat runs/runs.tsv; exit 1; }
[ "$(head -n 1 runs/runs.tsv)" = "$(printf 'dir\tfile\tinterval\tlabel\tstart\tend\tunit\tscale\treference\tfloor\tceiling')" ] ||
  { echo "runs.tsv's header:"; head -n 1 runs/runs.tsv; exit 1; }
utf8 runs/runs.tsv runs/skipped.tsv runs/settings.tsv runs/utterance/*/data runs/utterance/*/config
grep -q "来" runs/runs.tsv && grep -q "tā" runs/runs.tsv || { echo "runs.tsv lost its labels"; cat runs/runs.tsv; exit 1; }
[ -d runs/utterance/0002_来 ] && [ -d runs/utterance/0004_ma_3 ] || { echo "the run folders:"; ls runs/utterance; exit 1; }

# The time-range mode: no TextGrid, 0.2 s to the sound's end.
praat --run "$tools/curvoro-extract.praat" "$work/utterance.wav" "" syllable "$work/range" \
  75 600 Hertz 0 -300 300 -20 20 10 60 0 0.2 0
[ "$(tail -n 1 range/runs.tsv | cut -f 4)" = range ] && [ -f range/utterance/0001_range/data ] ||
  { echo "the time-range mode wrote no run"; exit 1; }
awk 'NR > 7 && $4 < 0.2 { bad = 1 } END { exit bad }' range/utterance/0001_range/data || { echo "frames before the range"; exit 1; }

tail -n +2 runs/runs.tsv | cut -f 1 > list
"$build/curvoro-batch" < list > fits.tsv
praat --run "$tools/curvoro-collect.praat" "$work/fits.tsv" "$work/table.tsv"
cat table.tsv
utf8 table.tsv
[ "$(tail -n +2 table.tsv | wc -l)" -eq 3 ] || { echo "expected 3 Table rows"; exit 1; }
[ "$(tail -n +2 table.tsv | cut -f 2 | sort -u)" = ok ] || { echo "a fit failed"; exit 1; }

# A refit that fails must show as failed, not as the result left before.
first=$(head -n 1 list)
printf 'not a config\n' > "${first}config"
"$build/curvoro-batch" < list > fits.tsv || true
praat --run "$tools/curvoro-collect.praat" "$work/fits.tsv" "$work/table.tsv"
[ "$(sed -n 2p table.tsv | cut -f 2)" = "config file does not hold ten numbers" ] ||
  { echo "the failed refit is not shown as failed"; cat table.tsv; exit 1; }
# Praat writes an empty cell as "?".
case "$(sed -n 2p table.tsv | cut -f 3)" in "" | "?") ;; *) echo "the failed refit has numbers"; exit 1 ;; esac
