#!/usr/bin/env bash
# jointspeech.sh [BUILD]
# The figures of docs/joint.md on the tests' read speech (the five
# LibriVox recordings of Debian's pocketsphinx-testdata, cut by the
# TextGrids of tests/speech/librivox): extracted in Hz and in semitones re
# the speaker's median, fitted independently, chained, jointly and jointly
# with penalties of 0.1 and 1, each table's report measured by
# speechfits.py (median rmse, share on a slope or offset edge); then per
# recording the joint total error against the chained one (from each
# row's rmse and chainrmse), its median and worst. Fails when a joint total
# lies above its chained total. BUILD holds the programs (default
# build/release).
set -euo pipefail
build=$(cd "${1:-build/release}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
recordings=/usr/share/pocketsphinx/test/data/librivox
work=$(mktemp -d /tmp/curvoro-jointspeech-XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
export PATH=$work/prefix/bin:$PATH
mkdir real
printf 'recording\tspeaker\n' >speakers.tsv
for wav in "$recordings"/*.wav; do
  name=$(basename "$wav" .wav)
  ln -s "$wav" "real/$name.wav"
  cp "$here/../tests/speech/librivox/$name.TextGrid" real/
  printf '%s\treader\n' "$name" >>speakers.tsv
done
curvoro-extract --units hz real runs-hz 2>/dev/null
curvoro-extract --units st --reference median --speakers speakers.tsv real runs-st 2>/dev/null
for unit in hz st; do
  # Each report right after its run: the joint runs share DIR/joint-*.
  fit() { curvoro-batch "$@" --columns <"runs-$unit/runs.tsv" 2>/dev/null || true; }
  fit >"$unit.independent.tsv"; curvoro-report -o "$unit.independent.html" "$unit.independent.tsv"
  fit --chain >"$unit.chained.tsv"; curvoro-report -o "$unit.chained.html" "$unit.chained.tsv"
  fit --joint --penalty 0.1 >"$unit.penalty0.1.tsv"; curvoro-report -o "$unit.penalty0.1.html" "$unit.penalty0.1.tsv"
  fit --joint --penalty 1 >"$unit.penalty1.tsv"; curvoro-report -o "$unit.penalty1.html" "$unit.penalty1.tsv"
  fit --joint >"$unit.joint.tsv"; curvoro-report -o "$unit.joint.html" "$unit.joint.tsv"
done
/usr/bin/python3 "$here/speechfits.py" ./*.html
for unit in hz st; do
  awk -F '\t' -v unit="$unit" 'NR > 1 && $2 == "ok" {
      recording = $1; sub(/\/[^\/]*\/$/, "", recording)
      joint[recording] += $9 * $9 * $11; chained[recording] += $18 * $18 * $11 }
    END { for (r in joint) print joint[r] / chained[r] }' "$unit.joint.tsv" | sort -g |
    awk -v unit="$unit" '{ v[NR] = $1 } END {
      printf "%s: joint / chained total per recording, median %.3f, worst %.3f over %d\n", unit, v[int((NR + 1) / 2)], v[NR], NR
      exit v[NR] > 1.00001 }'
done
