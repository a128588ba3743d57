#!/bin/bash
# resume.sh BUILD
# curvoro-extract stopped at several points, then --resume: the manifest
# and every run the same bytes as an extraction never stopped. The points:
# just after the plan (also killed outright there), amid the recordings (by SIGINT to the whole process
# group, as Ctrl-C sends it, and by SIGTERM, as a batch system does), as
# the finish starts and once it has written the manifest into the work
# folder, and killed outright amid the recordings with half-written runs
# left. A stopped extraction keeps only whole recordings, says how many,
# and refuses a plain extraction; --replace starts over; --resume with
# other settings is refused, with nothing stopped it extracts and in a
# finished extraction it does nothing; while one extraction writes, a
# second stops at once.
# Praat runs as itself, started through stopper.sh (as CURVORO_PRAAT),
# which sends the signal at the point named in STOP.
set -euo pipefail
build=$(cd "$1" && pwd)
. "$(dirname "$0")/../support/needs.sh"
needs "praat, espeak-ng, util-linux" praat espeak-ng setsid
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/curvoro-resume-XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
cmake --install "$build" --prefix "$work/prefix" > /dev/null
export PATH="$work/prefix/bin:$PATH"
fault() {
  echo "$*"
  exit 1
}
# expect STATUS NAME COMMAND...: runs COMMAND with its stdout in NAME.out and
# its stderr in NAME.err, and fails unless its status is STATUS.
expect() {
  local want=$1 name=$2 status=0
  shift 2
  "$@" > "$name.out" 2> "$name.err" || status=$?
  [ "$status" -eq "$want" ] || { cat "$name.err"; fault "$*: status $status, not $want"; }
}

mkdir -p corpus/sub
espeak-ng -v cmn -g 8 -w corpus/张三.wav "妈妈骂马"
espeak-ng -v cmn -g 8 -w corpus/李四.wav "他妈骂马"
espeak-ng -v en -g 8 -w corpus/spk-1.wav "we were away"
espeak-ng -v en -g 8 -w corpus/spk_1.wav "a year ago"
espeak-ng -v de -g 8 -w corpus/upper.wav "wir waren weg"
espeak-ng -v en -g 8 -w corpus/sub/deeper.wav "one two three"
espeak-ng -v en -g 8 -w corpus/alone.wav "alone"
cat > grids.txt << GRIDS
$work/corpus/张三.wav	$work/corpus/张三.TextGrid	syllable	妈 妈 骂 马	short
$work/corpus/李四.wav	$work/corpus/李四.TextGrid	syllable	他 妈 骂 马
$work/corpus/spk-1.wav	$work/corpus/spk-1.TextGrid	syllable	wē wēre a wāy
$work/corpus/spk_1.wav	$work/corpus/spk_1.TextGrid	syllable	a yēar a gō
$work/corpus/upper.wav	$work/corpus/upper.TextGrid	syllable	wir wa ren weg
$work/corpus/sub/deeper.wav	$work/corpus/sub/deeper.TextGrid	syllable	one two three	flac
GRIDS
praat --run "$here/makegrids.praat" "$work/grids.txt"

# The extraction never stopped.
mkdir whole
(cd whole && expect 0 ../whole curvoro-extract -j 1 ../corpus runs)
recordings=$(grep -c . grids.txt)


# stop NAME POINT SIGNAL STATUS: a fresh extraction in NAME/runs, -j 2,
# stopped at POINT by SIGNAL, its status STATUS.
stop() {
  local name=$1 status=0
  rm -rf "$name" && mkdir "$name"
  (cd "$name" && STOP=$2 SIGNAL=$3 CURVORO_PRAAT=$here/stopper.sh setsid curvoro-extract -j 2 ../corpus runs \
    > ../"$name".out 2> ../"$name".err) || status=$?
  [ "$status" -eq "$4" ] || { cat "$name.err"; fault "$name: stopped at $2 by $3 with status $status, not $4"; }
}
# kept NAME: what a stopped extraction keeps in NAME/runs: the work folder
# and runs that are those of the whole extraction, no runs.tsv; and the
# line that says so.
kept() {
  local file
  [ -d "$1/runs/.curvoro-work" ] && [ ! -e "$1/runs/runs.tsv" ] || fault "$1: $(ls -A "$1/runs")"
  while IFS= read -r -d '' file; do
    cmp -s "$file" "whole/${file#"$1/"}" || fault "$1 keeps $file, which is not the whole extraction's"
  done < <(find "$1/runs" -path "$1/runs/.curvoro-work" -prune -o -type f -print0)
  grep -qE "^curvoro-extract: stopped with [0-9]+ of $recordings recordings extracted into runs and no runs.tsv yet: give --resume \(with the same options\) to go on, or --replace to start over$" \
    "$1.err" || fault "$1 said: $(cat "$1.err")"
}
# resumed NAME: --resume in NAME (-j 3) writes what the whole extraction wrote.
resumed() {
  (cd "$1" && expect 0 ../"$1"-resumed curvoro-extract --resume -j 3 ../corpus runs)
  diff -r whole/runs "$1/runs" || fault "$1: the resumed extraction differs from the whole one"
  diff whole.err "$1-resumed.err" || fault "$1: the resumed extraction said other things than the whole one"
}

# Just after the plan: nothing extracted, nothing kept; the next one starts.
stop plan plan INT 130
[ -z "$(ls -A plan/runs 2> /dev/null)" ] || fault "a stopped plan left $(ls -A plan/runs)"
resumed plan

# Killed just after the plan, before the command marked it whole: the plan
# is made again.
stop killedplan plan KILL 137
[ -d killedplan/runs/.curvoro-work ] && [ ! -e killedplan/runs/.curvoro-work/command ] ||
  fault "the plan killed: $(ls -A killedplan/runs/.curvoro-work)"
resumed killedplan

# Amid the recordings, by Ctrl-C and by SIGTERM.
stop amid amid INT 130
kept amid
# A plain extraction is refused and changes nothing.
cp -r amid/runs amid.before
(cd amid && expect 1 ../again curvoro-extract ../corpus runs)
grep -qE "^curvoro-extract: runs holds an extraction that was stopped \([0-9]+ of $recordings recordings extracted, and no runs.tsv\): give --resume to go on with it, or --replace to start over$" \
  again.err || fault "the stopped extraction again: $(cat again.err)"
# Other settings are refused and change nothing either.
(cd amid && expect 1 ../other curvoro-extract --resume --units st ../corpus runs)
grep -qF "curvoro-extract: the extraction stopped in runs was begun with other settings, as curvoro-extract -j 2 ../corpus runs: give those with --resume, or start over with --replace" \
  other.err || fault "other settings: $(cat other.err)"
diff -r amid.before amid/runs || fault "a refused extraction changed the stopped one"
resumed amid
stop term amid TERM 143
kept term
resumed term

# As the finish starts, and once it has written the manifest aside.
stop finishstart finishstart INT 130
kept finishstart
grep -qF "stopped with $recordings of $recordings recordings" finishstart.err ||
  fault "not every recording finished before the finish: $(cat finishstart.err)"
resumed finishstart
stop finish finish TERM 143
kept finish
[ -s finish/runs/.curvoro-work/runs.tsv ] || fault "the finish did not write the manifest aside"
resumed finish

# Killed outright amid the recordings: nothing cleaned up. The runs a
# killed Praat leaves: a recording begun with a run cut short, and a done
# marker cut short.
stop killed amid KILL 137
unfinished=()
while IFS=$'\t' read -r k _ _ _ _ folder; do
  [ -e "killed/runs/.curvoro-work/$k.done" ] || unfinished+=("$k $folder")
done < killed/runs/.curvoro-work/plan.tsv
((${#unfinished[@]} >= 2)) || fault "the kill came too late: ${unfinished[*]}"
read -r k folder <<< "${unfinished[0]}"
: > "killed/runs/.curvoro-work/$k.rows"
mkdir -p "killed/runs/$folder/0099_half"
printf 'curvoro data written by curvoro-extract\nsound: ' > "killed/runs/$folder/0099_half/data"
read -r k folder <<< "${unfinished[1]}"
: > "killed/runs/.curvoro-work/$k.rows"
printf '3 0' > "killed/runs/.curvoro-work/$k.done"
resumed killed

# --replace starts over from a stopped extraction.
stop replaced amid INT 130
(cd replaced && expect 0 ../replaced-again curvoro-extract --replace -j 2 ../corpus runs)
diff -r whole/runs replaced/runs || fault "--replace after a stop differs from the whole extraction"

# --resume with nothing stopped extracts; in a finished extraction it
# does nothing and says so.
mkdir fresh
(cd fresh && expect 0 ../fresh curvoro-extract --resume ../corpus runs)
diff -r whole/runs fresh/runs || fault "--resume without a stopped extraction differs"
(cd fresh && expect 0 ../nothing curvoro-extract --resume ../corpus runs)
[ "$(cat nothing.err)" = "curvoro-extract: nothing to resume: runs holds a finished extraction (runs/runs.tsv)" ] ||
  fault "--resume on a finished extraction: $(cat nothing.err)"
diff -r whole/runs fresh/runs || fault "--resume on a finished extraction changed it"
expect 2 both curvoro-extract --resume --replace corpus runs
grep -q "^Usage: curvoro-extract" both.err || fault "--resume --replace: $(cat both.err)"

# While one extraction writes, a second one stops at once and touches
# nothing; the first then ends as ever.
mkdir held
(cd held && STOP=hold SIGNAL=INT CURVORO_PRAAT=$here/stopper.sh curvoro-extract -j 2 ../corpus runs > ../held.out \
  2> ../held.err) &
holder=$!
while [ "$(find held/runs/.curvoro-work -name '*.done' 2> /dev/null | wc -l)" -lt 2 ]; do sleep 0.02; done
for option in "" --resume --replace; do
  # shellcheck disable=SC2086
  (cd held && expect 1 ../second curvoro-extract $option ../corpus runs)
  grep -qxF "curvoro-extract: another extraction is writing into runs now (runs/.curvoro-work is in use): wait for it to end" \
    second.err || fault "a second extraction $option: $(cat second.err)"
done
touch held/go
wait "$holder" || fault "the held extraction failed: $(cat held.err)"
diff -r whole/runs held/runs || fault "the held extraction differs from the whole one"
