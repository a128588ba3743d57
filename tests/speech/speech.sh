#!/bin/bash
# speech.sh BUILD
# The recommended ranges, the semitone resolution and the chain's gap limit
# on real and synthetic speech, from the installed commands:
# - real: the five LibriVox recordings of Debian's pocketsphinx-testdata
#   (one reader), cut into syllables once by segment.praat (the TextGrids
#   in librivox/);
# - synthetic: espeak-ng in six languages, cut by segment.praat here.
# Each is extracted in Hz and in semitones re the speaker's median
# (--speakers for the reader), fitted plain and chained (curvoro-batch
# --columns, whose default gap limit applies to the manifest) and
# reported. Checked: at most 5 % of fits on a slope or offset edge;
# chained fits of real speech no worse than 1.3 times the plain fits'
# median RMSE; semitone fits on a 0.1 st and 0.1 st/s grid; the unit in
# the manifest, the data and the figures; curvoro-ranges keeps the
# extraction's configs as written. The measured figures are printed.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/needs.sh"
needs "praat, espeak-ng" praat espeak-ng
recordings=/usr/share/pocketsphinx/test/data/librivox
[ -d "$recordings" ] || skiporfail "$recordings is missing (Debian package pocketsphinx-testdata)"
python=/usr/bin/python3
work=$(mktemp -d /tmp/curvoro-speech-XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
cmake --install "$build" --prefix "$work/prefix" > /dev/null
export PATH=$work/prefix/bin:$PATH
failures=0
fault() {
  echo "FAULT: $*"
  failures=$((failures + 1))
}

mkdir real synthetic
printf 'recording\tspeaker\n' > speakers.tsv
for wav in "$recordings"/*.wav; do
  name=$(basename "$wav" .wav)
  ln -s "$wav" "real/$name.wav"
  cp "$here/librivox/$name.TextGrid" real/
  printf '%s\treader\n' "$name" >> speakers.tsv
done
espeak-ng -v cmn -g 8 -w synthetic/mandarin.wav "妈妈骂马"
espeak-ng -v en+f3 -g 8 -w synthetic/english.wav "we were away a year ago"
espeak-ng -v de -g 8 -w synthetic/german.wav "wir waren ein jahr weg"
espeak-ng -v vi -w synthetic/vietnamese.wav "trường học của tôi rất đẹp"
espeak-ng -v en -w synthetic/english2.wav "he was not an ill disposed young man, unless to be rather cold hearted"
espeak-ng -v fr -w synthetic/french.wav "il était une fois une petite fille"
for wav in synthetic/*.wav; do
  praat --run "$here/segment.praat" "$work/$wav" "$work/${wav%.wav}.TextGrid"
done

measure() { # CORPUS UNIT OPTION...
  local corpus=$1 unit=$2
  shift 2
  local runs=runs-$corpus-$unit
  curvoro-extract --units "$unit" "$@" "$corpus" "$runs" 2> "$runs.err" || { cat "$runs.err"; exit 1; }
  curvoro-batch --columns < "$runs/runs.tsv" > "$runs.plain.tsv" || true
  curvoro-report -o "$runs.plain.html" "$runs.plain.tsv"
  curvoro-batch --chain --columns < "$runs/runs.tsv" > "$runs.chain.tsv" 2> "$runs.chain.err" || true
  curvoro-report -o "$runs.chain.html" "$runs.chain.tsv"
}
measure real hz
measure real st --reference median --speakers speakers.tsv
measure synthetic hz
measure synthetic st --reference median

"$python" "$here/../../bench/speechfits.py" runs-*.html > figures.tsv
cat figures.tsv
# At most 5 % on a slope or offset edge, plain and chained.
awk -F '\t' 'NR > 1 && $3 > 5 { print "FAULT: " $1 ": " $3 " % of fits on a slope or offset edge"; bad = 1 }
  END { exit bad }' figures.tsv || failures=$((failures + 1))
# Chained real speech within 1.3 times the plain fits' median RMSE.
for unit in hz st; do
  plain=$(awk -F '\t' -v p="runs-real-$unit.plain.html" '$1 == p { print $NF }' figures.tsv)
  chained=$(awk -F '\t' -v p="runs-real-$unit.chain.html" '$1 == p { print $NF }' figures.tsv)
  awk -v p="$plain" -v c="$chained" 'BEGIN { exit !(c <= 1.3 * p) }' ||
    fault "chained $unit: median rmse $chained against $plain plain"
done
grep -q "gap limit 0.03 s" runs-real-st.chain.err || fault "no default gap limit: $(cat runs-real-st.chain.err)"

# The unit in the manifest and the data: one reference for the one reader.
runs=runs-real-st
[ "$(head -n 1 $runs/runs.tsv | cut -f 7-12)" = "$(printf 'unit\tscale\treference\tfloor\tceiling\tspeaker')" ] ||
  fault "the manifest's unit columns: $(head -n 1 $runs/runs.tsv)"
[ "$(tail -n +2 $runs/runs.tsv | cut -f 7,8,9,12 | sort -u | wc -l)" -eq 1 ] ||
  fault "more than one unit or reference for one speaker: $(tail -n +2 $runs/runs.tsv | cut -f 7-12 | sort -u)"
first=$(sed -n 2p $runs/runs.tsv | cut -f 1)
reference=$(sed -n 2p $runs/runs.tsv | cut -f 9)
sed -n 4p "${first}data" | grep -q "^unit: st scale: 10 reference: $reference Hz floor: [0-9.]* Hz ceiling: [0-9.]* Hz$" ||
  fault "the data's unit line: $(sed -n 4p "${first}data")"

# Semitone fits lie on a 0.1 st and 0.1 st/s grid: whole stored tenths.
"$python" - "$runs.plain.tsv" << 'PY' || failures=$((failures + 1))
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1], encoding="utf-8"), delimiter="\t", quoting=csv.QUOTE_NONE))
bad = 0
for row in rows:
    if row["status"] != "ok":
        continue
    data = open(row["dir"] + "data").read().split("\n")
    records = [line.split() for line in data[7:7 + int(data[6])]]
    duration = float(records[-1][3]) - float(records[0][3])
    slope, height = float(row["slope"]), float(row["height"])
    offset = height + slope * duration - float(records[-1][4])
    if slope != round(slope) or abs(offset - round(offset)) > 0.02:
        print("FAULT: %s: slope %s, offset %.4f tenths are not whole" % (row["dir"], row["slope"], offset))
        bad = 1
sys.exit(bad)
PY
curvoro-plot "$first"
grep -q ">f0 (st re $reference Hz)<" "${first}fit.svg" || grep -q "f0 (st re ${reference%0} Hz)" "${first}fit.svg" ||
  fault "the figure does not name the unit: $(grep -o 'f0[^<]*' "${first}fit.svg" | head -n 1)"

# The extraction's configs already hold the recommended ranges.
find runs-real-hz -name config | sort | xargs md5sum > before.md5
find runs-real-hz -name config -printf '%h/\n' | curvoro-ranges || fault "curvoro-ranges failed"
find runs-real-hz -name config | sort | xargs md5sum | diff -q before.md5 - > /dev/null ||
  fault "curvoro-ranges changed configs that hold the recommended ranges"
# Other ranges, in the unit: tenths in the config.
dir=$(sed -n 2p runs-real-st/runs.tsv | cut -f 1)
curvoro-ranges --slope=-50:50 --offset=-5:5 "$dir"
[ "$(head -n 2 "${dir}config" | tr '\n' ' ')" = "-500 500 -50 50 " ] || fault "curvoro-ranges: $(head -n 2 "${dir}config")"

[ "$failures" -eq 0 ] || { echo "$failures faults"; exit 1; }
echo "speech: every check held"
