#!/bin/bash
# extract.sh BUILD
# curvoro-extract and curvoro-resynthesize as installed, with Praat, on
# recordings synthesized by espeak-ng that hold what once went wrong
# without a word:
#   张三/李四 and spk-1/spk_1 (one folder each, every row with its own data,
#   every recording its own utterance), a subfolder, a .WAV and a .flac,
#   a TextGrid without a recording, a recording without a TextGrid, a
#   TextGrid without the tier, a labelled interval without voice, a tier
#   named like a manifest column;
#   names that do share a folder (spk 1/spk_1, Case/case): nothing written;
#   relative paths from the current directory and nothing in the plugin's
#   folder, the form's folder fields required;
#   the same bytes from -j 1, -j 4 and the Praat script alone, all UTF-8;
#   extracting again: refused, then --replace after a recording was removed;
#   a corpus whose only TextGrid lacks the tier: status 1;
#   folder names with combining marks, white space and 120 bytes;
#   labels of 300 CJK characters (900 bytes and more), every run readable;
#   a tier of 10,001 intervals;
#   the resynthesis: its files, a table of the wrong kind, the start state
#   from chain-config for a chained table, the unit columns undone, a
#   clipped one named;
#   progress on a terminal only, Praat missing, the options, --help against
#   the manual page, --version.
set -euo pipefail
build=$(cd "$1" && pwd)
. "$(dirname "$0")/../support/needs.sh"
needs "praat, espeak-ng, util-linux" praat espeak-ng iconv script
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/curvoro-extract-XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
cmake --install "$build" --prefix "$work/prefix" > /dev/null
export PATH="$work/prefix/bin:$PATH"
plugin=$work/prefix/share/curvoro/praat/plugin_curvoro
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
fault() {
  echo "$*"
  exit 1
}
utf8() {
  for file in "$@"; do
    iconv -f UTF-8 -t UTF-8 "$file" > /dev/null 2>&1 && ! grep -q -P '\x00' "$file" || fault "$file is not UTF-8"
  done
}
# expect STATUS NAME COMMAND...: runs COMMAND with its stdout in NAME.out and
# its stderr in NAME.err, and fails unless its status is STATUS.
expect() {
  local want=$1 name=$2 status=0
  shift 2
  "$@" > "$name.out" 2> "$name.err" || status=$?
  [ "$status" -eq "$want" ] || { cat "$name.err"; fault "$*: status $status, not $want"; }
}
# A fresh copy of the extraction's Praat, whose preference is to write text
# as "try ASCII, then UTF-16".
mkdir prefs
printf 'TextEncoding.outputEncoding: try ASCII, then UTF-16\n' > prefs/prefs5
userpraat() { command praat --pref-dir="$work/prefs" "$@"; }
plugintree() { (cd "$plugin" && find . -printf '%p %s\n' | sort); }
plugintree > plugin.before

mkdir -p corpus/sub
espeak-ng -v cmn -g 8 -w corpus/张三.wav "妈妈骂马"
espeak-ng -v cmn -g 8 -w corpus/李四.wav "他妈骂马"
espeak-ng -v en -g 8 -w corpus/spk-1.wav "we were away"
espeak-ng -v en -g 8 -w corpus/spk_1.wav "a year ago"
espeak-ng -v de -g 8 -w corpus/upper.wav "wir waren weg"
espeak-ng -v en -g 8 -w corpus/sub/deeper.wav "one two three"
espeak-ng -v en -g 8 -w corpus/notier.wav "no tier"
espeak-ng -v en -g 8 -w corpus/alone.wav "alone"
cat > grids.txt << GRIDS
$work/corpus/张三.wav	$work/corpus/张三.TextGrid	syllable	妈 妈 骂 马	short
$work/corpus/李四.wav	$work/corpus/李四.TextGrid	syllable	他 妈 骂 马
$work/corpus/spk-1.wav	$work/corpus/spk-1.TextGrid	syllable	wē wēre a wāy
$work/corpus/spk_1.wav	$work/corpus/spk_1.TextGrid	syllable	a yēar a gō
$work/corpus/upper.wav	$work/corpus/upper.TextGrid	syllable	wir wa ren weg
$work/corpus/sub/deeper.wav	$work/corpus/sub/deeper.TextGrid	syllable	one two three	flac
$work/corpus/notier.wav	$work/corpus/notier.TextGrid	words	no tier
GRIDS
praat --run "$here/makegrids.praat" "$work/grids.txt"
mv corpus/upper.wav corpus/upper.WAV
cp corpus/notier.TextGrid corpus/orphan.TextGrid

# The form's folder fields have no defaults: OK on the defaults stops at
# once, and no folder appears anywhere.
mkdir form
cd form
expect 255 ../defaults userpraat --run "$plugin/curvoro-extract-folder.praat" "" syllable "" 0 0 Hertz 1 -500 500 -30 30 \
  1 150 0
grep -q "no corpus folder given" ../defaults.err || fault "the empty corpus folder: $(cat ../defaults.err)"
[ -z "$(ls -A)" ] || fault "the defaults created $(ls -A)"
# Relative paths from the folder Praat was started in, not the script's.
userpraat --run "$plugin/curvoro-extract-folder.praat" ../corpus syllable runs 0 0 Hertz 1 -500 500 -30 30 1 150 0 \
  > ../form.out
cd ..
plugintree | diff plugin.before - || fault "the extraction wrote into the plugin's folder"
[ -f form/runs/runs.tsv ] || fault "the relative runs folder is not in the current directory"

# The command: -j 1 and -j 4 write what the Praat script writes.
mkdir one four
(cd one && expect 0 ../one curvoro-extract -j 1 ../corpus runs)
(cd four && expect 0 ../four curvoro-extract -j 4 ../corpus runs)
diff -r one/runs four/runs || fault "-j 4 wrote other bytes than -j 1"
diff -r one/runs form/runs || fault "the command wrote other bytes than the Praat script"
diff one.err four.err || fault "-j 4 said other things than -j 1"
[ ! -s one.out ] || fault "curvoro-extract wrote on standard output"
! grep -q $'\r' one.err || fault "a progress line in a pipe"
mapfile -d '' written < <(find one/runs -type f -print0)
utf8 "${written[@]}"
cd one

# One folder per recording, each row with the data of its own interval.
for folder in 张三 李四 spk-1 spk_1 upper sub/deeper; do
  [ -d "runs/$folder" ] || fault "no run folder $folder: $(ls runs)"
done
[ "$(head -n 1 runs/runs.tsv)" = "$(printf 'dir\tfile\tinterval\tlabel\tstart\tend\tunit\tscale\treference\tfloor\tceiling\ttone\ttier_label')" ] ||
  fault "the manifest's columns: $(head -n 1 runs/runs.tsv)"
rows=$(($(wc -l < runs/runs.tsv) - 1))
[ "$(find runs -name config | wc -l)" -eq "$rows" ] && [ "$(find runs -name data | wc -l)" -eq "$rows" ] ||
  fault "$rows rows but $(find runs -name config | wc -l) run directories"
tail -n +2 runs/runs.tsv | while IFS=$'\t' read -r dir file interval label _; do
  [ "$(sed -n 2p "$dir/data")" = "sound: $file, interval $interval: $label" ] ||
    fault "$dir holds $(sed -n 2p "$dir/data"), not $file interval $interval"
done
grep -q $'\t骂\t' runs/runs.tsv && grep -q $'\twēre\t' runs/runs.tsv || fault "a label was not kept"
for file in 张三.wav 李四.wav spk-1.wav spk_1.wav upper.WAV sub/deeper.flac; do
  grep -q $'\t'"$file"$'\t' runs/runs.tsv || fault "no rows of $file"
done
cat > skipped.expected << 'SKIPPED'
file	interval	label	reason
alone.wav			no TextGrid
notier.wav			notier.TextGrid has no interval tier "syllable" (its interval tiers: "words", "tone", "label")
orphan.TextGrid			no recording
张三.wav	3	short	0 voiced frames, fewer than 3
SKIPPED
diff skipped.expected runs/skipped.tsv || fault "skipped.tsv"
for line in "skipped alone.wav: no TextGrid" "skipped orphan.TextGrid: no recording" \
  'skipped 张三.wav interval 3 "short": 0 voiced frames, fewer than 3' \
  'skipped notier.wav: notier.TextGrid has no interval tier "syllable" (its interval tiers: "words", "tone", "label")'; do
  grep -qxF "$line" ../one.err || fault "not said: $line"
done
grep -q "^pitch range of spk_1.wav	[0-9.]*:[0-9.]*$" runs/settings.tsv && grep -qx "curvoro	$version" runs/settings.tsv &&
  grep -qx "praat	$(praat --version | cut -d ' ' -f 2)" runs/settings.tsv && grep -qx "pitch time step	0.01" runs/settings.tsv ||
  fault "settings.tsv: $(cat runs/settings.tsv)"

# Each recording is an utterance of its own when chained.
curvoro-batch --chain --columns < runs/runs.tsv > fits.tsv
chain=$(head -n 1 fits.tsv | tr '\t' '\n' | grep -n -x -e chain -e start | head -n 1 | cut -d : -f 1)
[ "$(cut -f "$chain" fits.tsv | grep -c -x own)" -eq 6 ] || fault "not one utterance per recording: $(cut -f 1,"$chain" fits.tsv)"

# Extracting again: refused, nothing changed.
cp -r runs runs.before
expect 1 ../again curvoro-extract ../corpus runs
grep -q "runs already holds runs (runs/runs.tsv): give curvoro-extract --replace" ../again.err || fault "$(cat ../again.err)"
diff -r runs.before runs || fault "the refused extraction changed the runs"
# --replace after a recording was removed: its runs go, nothing else.
cp -r ../corpus ../corpus2
rm ../corpus2/spk_1.*
echo "my notes" > runs/notes.txt
mkdir runs/mine
expect 0 ../replace curvoro-extract --replace ../corpus2 runs
[ ! -e runs/spk_1 ] || fault "the runs of the removed recording are left"
[ -f runs/notes.txt ] && [ -d runs/mine ] || fault "--replace removed what runs.tsv did not list"
! grep -q spk_1 runs/runs.tsv || fault "runs.tsv lists the removed recording"
[ "$(find runs -name config | wc -l)" -eq $(($(wc -l < runs/runs.tsv) - 1)) ] || fault "runs left behind"
# A manifest that does not say where its runs are: nothing is removed,
# and nothing is left that would stop the next extraction.
cp -r runs runs.replaced
sed -i '/^runs\t/d' runs/settings.tsv
cp -r runs runs.unsaid
expect 1 ../unsaid curvoro-extract --replace ../corpus2 runs
grep -qx "curvoro-extract: cannot replace the runs in runs: runs/settings.tsv does not say where they are; nothing was removed" \
  ../unsaid.err || fault "an unsaid runs folder: $(cat ../unsaid.err)"
diff -r runs.unsaid runs || fault "a refused replacement changed the runs"
rm -r runs runs.unsaid && mv runs.replaced runs
# Not a folder of runs: nothing is removed.
mkdir other && echo x > other/keep
expect 1 ../other curvoro-extract --replace ../corpus other
grep -q "not empty and holds no runs.tsv" ../other.err && [ "$(ls other)" = keep ] || fault "$(cat ../other.err)"
cd ..

# Names that would share a folder stop the extraction before it writes.
mkdir clash
cp corpus/spk_1.wav "clash/spk 1.wav" && cp corpus/spk_1.TextGrid "clash/spk 1.TextGrid"
cp corpus/spk_1.wav clash/spk_1.wav && cp corpus/spk_1.TextGrid clash/spk_1.TextGrid
cp corpus/upper.WAV clash/Case.wav && cp corpus/upper.TextGrid clash/Case.TextGrid
cp corpus/upper.WAV clash/case.wav && cp corpus/upper.TextGrid clash/case.TextGrid
expect 1 clash curvoro-extract clash clashruns
grep -qF '"spk 1.wav" and "spk_1.wav" would share the run folder clashruns/spk_1/' clash.err &&
  grep -qF '"Case.wav" and "case.wav" would share the run folder clashruns/case/' clash.err &&
  grep -q "^curvoro-extract: nothing was written" clash.err || fault "the clash: $(cat clash.err)"
[ ! -e clashruns ] || fault "the clash wrote $(find clashruns)"

# Nothing to extract: status 1, the tiers named, no folder.
mkdir notier && cp corpus/notier.* notier/
expect 1 notier curvoro-extract --tier syllables notier notierruns
grep -qF 'notier.TextGrid has no interval tier "syllables" (its interval tiers: "words", "tone", "label")' notier.err &&
  grep -q "^curvoro-extract: no run directory was written" notier.err || fault "the missing tier: $(cat notier.err)"
[ ! -e notierruns ] || fault "a failed extraction left $(find notierruns)"

# An empty corpus says so, and writes nothing.
mkdir empty
expect 1 empty curvoro-extract empty emptyruns
grep -qx "curvoro-extract: the corpus folder empty holds no recording (NAME.wav or NAME.flac) and no TextGrid, nor do its subfolders" \
  empty.err && [ ! -e emptyruns ] || fault "the empty corpus: $(cat empty.err)"

# Folder names: combining marks kept, white space and other signs as _,
# cut at 100 bytes between two characters (here 33 of 40 Chinese ones).
mkdir names
long=$(printf '张%.0s' {1..40})
mark=$'ve\xcc\x81rt'
cp corpus/spk_1.wav "names/$long.wav"
printf '%s\n' 'File type = "ooTextFile"' 'Object class = "TextGrid"' '' 0 1 '<exists>' 1 '"IntervalTier"' \
  '"syllable"' 0 1 2 0 0.5 "\"$mark (a)\"" 0.5 1 '""' > "names/$long.TextGrid"
expect 0 names curvoro-extract --voiced-only names namesruns
[ -d "namesruns/$(printf '张%.0s' {1..33})/0001_${mark}__a_" ] || fault "the safe names: $(find namesruns)"

# Labels of 300 characters, of 3 and 4 bytes each in UTF-8 and mixed: the
# data's header line stays within one read of the reader (510 bytes and
# its line break), cut between two characters, so that every run listed
# fits; runs.tsv keeps the whole labels.
mkdir cjk
espeak-ng -v en -g 8 -w cjk/cjk.wav "mama mama mama"
wide=$(printf '妈%.0s' {1..300})
four=$(printf '𠀀%.0s' {1..300})
mixed=$(printf 'a妈é𠀀%.0s' {1..75})
printf '%s\t%s\tsyllable\t%s %s %s\n' "$work/cjk/cjk.wav" "$work/cjk/cjk.TextGrid" "$wide" "$four" "$mixed" > cjk.txt
praat --run "$here/makegrids.praat" "$work/cjk.txt"
expect 0 cjk curvoro-extract cjk cjkruns
[ "$(tail -n +2 cjkruns/runs.tsv | cut -f 4 | head -n 3)" = "$(printf '%s\n' "$wide" "$four" "$mixed")" ] ||
  fault "runs.tsv lost the long labels: $(cut -f 4 cjkruns/runs.tsv)"
tail -n +2 cjkruns/runs.tsv | cut -f 1 | while IFS= read -r dir; do
  header=$(sed -n 2p "${dir}data")
  [ "$(printf '%s\n' "$header" | wc -c)" -le 511 ] || fault "${dir}data: a header line of $(printf '%s' "$header" | wc -c) bytes"
  printf '%s' "$header" | iconv -f UTF-8 -t UTF-8 > /dev/null 2>&1 || fault "${dir}data: a character cut in two"
  expect 0 cjkfit curvoro "$dir"
  [ -s "${dir}output" ] || fault "curvoro did not fit $dir: $(cat cjkfit.out)"
done
IFS=$'\t' read -r dir _ interval _ < <(sed -n 2p cjkruns/runs.tsv)
[ "$(sed -n 2p "${dir}data")" = "sound: cjk.wav, interval $interval: $(printf '妈%.0s' $(seq $(((510 - 27 - ${#interval}) / 3))))" ] ||
  fault "the long header is not cut at the last whole character: $(sed -n 2p "${dir}data")"

# A tier of 10,001 intervals: the numbers keep five digits.
mkdir long
espeak-ng -v en -g 8 -w long/long.wav "mama mama mama mama"
awk 'BEGIN {
  n = 10001; print "File type = \"ooTextFile\""; print "Object class = \"TextGrid\""; print ""
  print 0; print 4; print "<exists>"; print 1; print "\"IntervalTier\""; print "\"syllable\""; print 0; print 4; print n
  print 0; print 0.5; print "\"first\""
  for (i = 2; i <= n - 3; i++) printf "%.5f\n%.5f\n\"%s\"\n", 0.5 + (i - 2) * 0.00001, 0.5 + (i - 1) * 0.00001, i == 5 ? "x" : ""
  printf "%.5f\n0.6\n\"\"\n", 0.5 + (n - 4) * 0.00001
  print 0.6; print 1.2; print "\"ma\""
  print 1.2; print 4; print "\"\"" }' > long/long.TextGrid
expect 0 long curvoro-extract long longruns
[ -d longruns/long/00001_first ] && [ -d longruns/long/10000_ma ] || fault "the long tier: $(ls longruns/long)"
[ "$(tail -n +2 longruns/skipped.tsv)" = "$(printf 'long.wav\t5\tx\t0 voiced frames, fewer than 3')" ] ||
  fault "the long tier's skipped: $(cat longruns/skipped.tsv)"
grep -q "unlabelled intervals (not extracted): 9998$" long.err || fault "the long tier's pauses: $(cat long.err)"

# The resynthesis, from the relative paths of a chained table.
cd one
curvoro-batch --chain --columns < runs/runs.tsv > fits.tsv
expect 0 ../resynthesis curvoro-resynthesize ../corpus2 fits.tsv resynthesis
for name in 张三 李四 spk-1 upper sub/deeper; do
  [ -s "resynthesis/$name.fit.wav" ] && [ -s "resynthesis/$name.fit.PitchTier" ] || fault "no resynthesis of $name"
done
# A table of the wrong kind: a message and nothing created.
expect 1 ../wrong curvoro-resynthesize ../corpus runs/runs.tsv wrong
grep -qF "curvoro-resynthesize: runs/runs.tsv is not a table of curvoro-batch's: it has no column \"status\"" ../wrong.err ||
  fault "the wrong table: $(cat ../wrong.err)"
curvoro-batch < <(tail -n +2 runs/runs.tsv | cut -f 1) > plain.tsv
expect 1 ../plain curvoro-resynthesize ../corpus plain.tsv wrong
grep -qF 'has no column "file" of an extraction' ../plain.err || fault "the table without the manifest: $(cat ../plain.err)"
[ ! -e wrong ] || fault "a wrong table created the output folder"
# A chained table takes the start from chain-config where the batch keeps
# it there: the curve at the first sample is its level.
first=$(sed -n 2p fits.tsv | cut -f 1)
awk 'NR == 4 { $1 = "123.4567" } { print }' "${first}config" > "${first}chain-config"
if head -n 1 fits.tsv | tr '\t' '\n' | grep -q -x chain; then
  # Without the batch's start columns, so that the start comes from
  # chain-config (the start columns are the case below).
  awk -F '\t' -v OFS='\t' '
    NR == 1 { for (i = 1; i <= NF; i++) drop[i] = $i ~ /^(startlevel|startvelocity|startacceleration|jump)$/ }
    { line = ""; for (i = 1; i <= NF; i++) if (!drop[i]) line = line (line == "" ? "" : OFS) $i; print line }' \
    fits.tsv > chained.tsv
else
  awk -F '\t' -v OFS='\t' '{ print $0, NR == 1 ? "chain" : (NR == 2 ? "own" : "carried") }' fits.tsv > chained.tsv
fi
# level: the value of the PitchTier's point at the first sample time
level() {
  awk -v t="$(sed -n 8p "${first}data" | cut -d ' ' -f 4)" '
    $1 == "number" && ($3 - t) ^ 2 < 1e-12 { getline; print $3; exit }' "$1/$(sed -n 2p "${first}data" |
    sed 's/^sound: \(.*\)\.[a-zA-Z]*, interval.*/\1/').fit.PitchTier"
}
expect 0 ../chained curvoro-resynthesize ../corpus2 chained.tsv chained
awk -v v="$(level chained)" 'BEGIN { exit !((v - 123.4567) ^ 2 < 1e-10) }' ||
  fault "the chained start is not chain-config's: $(level chained)"
awk -v v="$(level resynthesis)" -v c="$(sed -n 4p "${first}config" | cut -d ' ' -f 1)" 'BEGIN { exit !((v - c) ^ 2 < 1e-10) }' ||
  fault "the plain start is not config's: $(level resynthesis)"
# The manifest's unit columns are undone: the first row as tenths of a
# semitone re 200 Hz, the others as Hz with the reference left empty.
column() { head -n 1 "$2" | tr '\t' '\n' | grep -n -x "$1" | cut -d : -f 1; }
awk -F '\t' -v OFS='\t' -v u="$(column unit chained.tsv)" -v s="$(column scale chained.tsv)" \
  -v r="$(column reference chained.tsv)" 'NR == 2 { $u = "st"; $s = 10; $r = 200 } { print }' chained.tsv > units.tsv
expect 0 ../units curvoro-resynthesize ../corpus2 units.tsv units
awk -v v="$(level units)" 'BEGIN { w = 200 * 2 ^ (123.4567 / 10 / 12); exit !((v - w) ^ 2 < 1e-8) }' ||
  fault "the unit columns were not undone: $(level units)"
cmp -s chained/upper.fit.PitchTier units/upper.fit.PitchTier || fault "rows in hz with scale 1 changed"
awk -F '\t' -v OFS='\t' -v u="$(column unit units.tsv)" 'NR == 3 { $u = "bark" } { print }' units.tsv > bark.tsv
expect 1 ../bark curvoro-resynthesize ../corpus2 bark.tsv bark
grep -qF 'bark.tsv has the unit "bark" in row 2 of its rows, not Hz or st' ../bark.err && [ ! -e bark ] ||
  fault "an unknown unit: $(cat ../bark.err)"
# A chained table that carries the start in its columns: taken from there.
awk -F '\t' -v OFS='\t' '{ print $0, NR == 1 ? "startlevel\tstartvelocity\tstartacceleration" : (NR == 2 ? "150.5\t0\t0" : "\t\t") }' \
  chained.tsv > startcolumns.tsv
expect 0 ../startcolumns curvoro-resynthesize ../corpus2 startcolumns.tsv startcolumns
awk -v v="$(level startcolumns)" 'BEGIN { exit !((v - 150.5) ^ 2 < 1e-10) }' ||
  fault "the start columns were not taken: $(level startcolumns)"
cmp -s chained/upper.fit.PitchTier startcolumns/upper.fit.PitchTier || fault "empty start columns changed a curve"
# A table of curves, one row per sample (predicted ones, say): the first
# run's samples as 150 Hz, the second run's left out by its status.
second=$(sed -n 3p fits.tsv | cut -f 1)
recording=$(sed -n 2p fits.tsv | cut -f "$(head -n 1 fits.tsv | tr '\t' '\n' | grep -n -x file | cut -d : -f 1)")
{
  printf 'dir\tstatus\tfile\ttime\tpredicted\n'
  awk -v d="$first" -v f="$recording" 'NR > 7 { printf "%s\tok\t%s\t%s\t150\n", d, f, $4 }' "${first}data"
  awk -v d="$second" -v f="$recording" 'NR > 7 { printf "%s\tno target\t%s\t%s\t150\n", d, f, $4 }' "${second}data"
} > curves.tsv
expect 0 ../curves curvoro-resynthesize ../corpus2 curves.tsv curves
[ "$(level curves)" = 150 ] || fault "the table of curves was not put in: $(level curves)"
grep -q "with 1 fitted intervals" ../curves.err || fault "the curve of a failed row was put in: $(cat ../curves.err)"
cd ..

# A resynthesis that clips names the recording, its file and the count
# Praat clips in writing it: a loud recording raised to 600 Hz.
mkdir loud
cp corpus/spk-1.TextGrid loud/loud.TextGrid
printf 'sound = Read from file: "%s"\nFormula: "max (-0.99, min (0.99, self * 50))"\nSave as WAV file: "%s"\n' \
  "$work/corpus/spk-1.wav" "$work/loud/loud.wav" > loud.praat
praat --run loud.praat
expect 0 loud curvoro-extract loud loudruns
{
  printf 'dir\tstatus\tfile\ttime\tpredicted\n'
  tail -n +2 loudruns/runs.tsv | while IFS=$'\t' read -r dir file _; do
    awk -v d="$dir" -v f="$file" 'NR > 7 { printf "%s\tok\t%s\t%s\t600\n", d, f, $4 }' "${dir}data"
  done
} > loud.tsv
expect 0 loudresynthesis curvoro-resynthesize loud loud.tsv loudresynthesis
grep -q "^clipped the resynthesis of loud.wav, loudresynthesis/loud.fit.wav: [1-9][0-9]* of [0-9]* samples beyond full scale" \
  loudresynthesis.err && ! grep -q "Warning" loudresynthesis.err || fault "the clipping: $(cat loudresynthesis.err)"

# Progress on a terminal, none in a pipe (above).
mkdir tty
(cd tty && script -q -e -c "curvoro-extract -j 2 ../corpus runs" /dev/null > ../tty.out) || fault "on a terminal: $(cat tty.out)"
grep -q "of 6 recordings" tty.out || fault "no progress on a terminal: $(cat -v tty.out)"
(cd one && script -q -e -c "curvoro-resynthesize ../corpus2 fits.tsv resynthesis-tty" /dev/null > ../tty.out) ||
  fault "on a terminal: $(cat tty.out)"
grep -q "of 5 recordings" tty.out || fault "no progress of the resynthesis on a terminal: $(cat -v tty.out)"
! grep -q $'\r' resynthesis.err || fault "a progress line of the resynthesis in a pipe"

# Praat missing, the options, the help and the manual page.
expect 1 nopraat env CURVORO_PRAAT=/nonexistent/praat curvoro-extract corpus nopraatruns
grep -q "^curvoro-extract: Praat is not installed" nopraat.err && [ ! -e nopraatruns ] || fault "$(cat nopraat.err)"
expect 1 nopraat env CURVORO_PRAAT=/nonexistent/praat curvoro-resynthesize corpus one/fits.tsv x
grep -q "^curvoro-resynthesize: Praat is not installed" nopraat.err || fault "$(cat nopraat.err)"
for bad in "--slope 1" "--slope=300:-300" "--rate x:1" "--pitch-range 0:100" "--units bark" "--reference 200" \
  "--reference median" "--speakers=" "-j 0" "--bogus" "corpus"; do
  # shellcheck disable=SC2086
  expect 2 usage curvoro-extract $bad corpus x
  grep -q "^Usage: curvoro-extract" usage.err || fault "$bad: $(cat usage.err)"
done
grep -q "reference applies only with --units st" < <(curvoro-extract --reference median a b 2>&1) || fault "median"
(cd tty && expect 0 ../negative curvoro-extract --replace --slope=-100:100 --offset -10:10 --voiced-only --hold-rate \
  --units st --pitch-range 60:400 ../corpus runs)
grep -qx "slope	-100:100" tty/runs/settings.tsv && grep -qx "offset	-10:10" tty/runs/settings.tsv &&
  grep -qx "units	st" tty/runs/settings.tsv && grep -qx "hold rate	yes" tty/runs/settings.tsv &&
  grep -qx "pitch range	60:400" tty/runs/settings.tsv || fault "the options: $(cat tty/runs/settings.tsv)"
! grep -q " U " tty/runs/*/*/data || fault "--voiced-only wrote unvoiced frames"
[ "$(sed -n 4p tty/runs/upper/0001_wir/data)" = "unit: st scale: 10 reference: 100.00 Hz floor: 60.00 Hz ceiling: 400.00 Hz" ] ||
  fault "--units st: $(sed -n 4p tty/runs/upper/0001_wir/data)"
for program in curvoro-extract curvoro-resynthesize; do
  [ "$($program --version)" = "$program $version" ] || fault "$program --version: $($program --version)"
  expect 0 help "$program" --help
  [ ! -s help.err ] && grep -q "^Usage: $program" help.out || fault "$program --help"
  for option in $(grep -o -e '--[a-z-]*' help.out | sort -u); do
    grep -qF -- "$(echo "$option" | sed 's/-/\\-/g')" "$work/prefix/share/man/man1/$program.1" ||
      fault "$program.1 does not document $option"
  done
done
