#!/bin/bash
# faults.sh BUILD
# curvoro-extract and curvoro-resynthesize when a write fails or a signal
# comes: "PROG: cannot write NAME: REASON" and status 1, and no file left
# half-written.
#   --help and --version onto a full device and a closed standard output;
#   into a closed pipe, with SIGPIPE as it comes and ignored: a quiet end,
#   status 141;
#   the runs on a disk that fills amid the recordings, and at the finish:
#   only whole recordings kept, then --resume once there is room: the
#   bytes of an extraction that never failed;
#   a runs folder that cannot be written (a read-only file system, or a
#   folder without write permission when the test may not mount), and a
#   folder where runs.tsv is to go;
#   the resynthesis on a disk that fills, into a read-only folder, over a
#   file that cannot be replaced, and stopped by SIGINT and SIGTERM: the
#   recordings it finished in place and the same bytes as a whole
#   resynthesis, nothing of the others, and the others named.
set -euo pipefail
build=$(cd "$1" && pwd)
. "$(dirname "$0")/../support/needs.sh"
needs "praat, espeak-ng, util-linux" praat espeak-ng setsid
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/curvoro-faults-XXXXXX)
mounted=()
cleanup() {
  local point
  for point in "${mounted[@]}"; do umount "$point" 2> /dev/null || true; done
  chmod -R u+w "$work" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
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
# disk NAME KILOBYTES [ro]: a file system of its own at NAME, when the test
# may mount one; fails otherwise.
disk() {
  mkdir -p "$1"
  mount -t tmpfs -o "size=${2}k${3:+,$3}" tmpfs "$1" 2> /dev/null || return 1
  mounted+=("$work/$1")
}
# same WHOLE PART: every file under PART (but the work folder) is WHOLE's.
same() {
  local file
  while IFS= read -r -d '' file; do
    cmp -s "$file" "$1/${file#"$2"/}" || fault "$file is not $1/${file#"$2"/}"
  done < <(find "$2" -path "$2/.curvoro-work" -prune -o -type f -print0)
}

# The standard output of --help and --version.
for program in curvoro-extract curvoro-resynthesize; do
  for option in --help --version; do
    status=0
    "$program" "$option" > /dev/full 2> full.err || status=$?
    [ "$status" -eq 1 ] && [ "$(cat full.err)" = "$program: cannot write standard output: No space left on device" ] ||
      fault "$program $option > /dev/full: status $status, $(cat full.err)"
    status=0
    "$program" "$option" >&- 2> closed.err || status=$?
    [ "$status" -eq 1 ] && [ "$(cat closed.err)" = "$program: cannot write standard output: Bad file descriptor" ] ||
      fault "$program $option with standard output closed: status $status, $(cat closed.err)"
    # A pipe whose reader is gone before a byte is written.
    for pipe in default ignore; do
      status=$(/usr/bin/python3 -c '
import os, signal, subprocess, sys
read, write = os.pipe()
os.close(read)
# Python ignores SIGPIPE itself; the child gets it as it comes unless asked.
child = subprocess.run(sys.argv[2:], stdout=write, stderr=subprocess.PIPE, restore_signals=sys.argv[1] != "ignore")
sys.stderr.buffer.write(child.stderr)
print(child.returncode)' "$pipe" "$program" "$option" 2> pipe.err)
      case $status in -13 | 141) ;; *) fault "$program $option into a closed pipe ($pipe): status $status" ;; esac
      [ ! -s pipe.err ] || fault "$program $option into a closed pipe ($pipe) said: $(cat pipe.err)"
    done
  done
done

mkdir -p corpus/sub
espeak-ng -v cmn -g 8 -w corpus/张三.wav "妈妈骂马"
espeak-ng -v cmn -g 8 -w corpus/李四.wav "他妈骂马"
espeak-ng -v en -g 8 -w corpus/spk-1.wav "we were away"
espeak-ng -v en -g 8 -w corpus/spk_1.wav "a year ago"
espeak-ng -v de -g 8 -w corpus/upper.wav "wir waren weg"
espeak-ng -v en -g 8 -w corpus/sub/deeper.wav "one two three"
cat > grids.txt << GRIDS
$work/corpus/张三.wav	$work/corpus/张三.TextGrid	syllable	妈 妈 骂 马
$work/corpus/李四.wav	$work/corpus/李四.TextGrid	syllable	他 妈 骂 马
$work/corpus/spk-1.wav	$work/corpus/spk-1.TextGrid	syllable	wē wēre a wāy
$work/corpus/spk_1.wav	$work/corpus/spk_1.TextGrid	syllable	a yēar a gō
$work/corpus/upper.wav	$work/corpus/upper.TextGrid	syllable	wir wa ren weg
$work/corpus/sub/deeper.wav	$work/corpus/sub/deeper.TextGrid	syllable	one two three
GRIDS
praat --run "$here/makegrids.praat" "$work/grids.txt"
recordings=$(grep -c . grids.txt)
# The extraction and the resynthesis that never failed; the resynthesis
# of a fitted copy.
mkdir whole
(cd whole && expect 0 ../whole curvoro-extract ../corpus runs)
cp -r whole fitted
(cd fitted && curvoro-batch --chain --columns < runs/runs.tsv > fits.tsv 2> /dev/null &&
  expect 0 ../wholeresynthesis curvoro-resynthesize ../corpus fits.tsv resynthesis)

stopline="stopped with [0-9]+ of $recordings recordings extracted into runs and no runs.tsv yet: give --resume \(with the same options\) to go on, or --replace to start over"
if disk small 160; then
  # The disk fills amid the recordings: the file named, the whole
  # recordings kept; then room, and --resume.
  cd small
  expect 1 ../small curvoro-extract -j 2 ../corpus runs
  grep -qE "^curvoro-extract: cannot write runs/.*: No space left on device$" ../small.err &&
    grep -qE "^curvoro-extract: $stopline$" ../small.err || fault "a full disk amid the recordings: $(cat ../small.err)"
  ! grep -qvE "^(skipped |curvoro-extract: cannot write runs/.*: No space left on device$|curvoro-extract: $stopline$)" \
    ../small.err || fault "a full disk amid the recordings said more: $(cat ../small.err)"
  same ../whole/runs runs
  mount -o remount,size=20m .
  expect 0 ../resumed curvoro-extract --resume ../corpus runs
  diff -r ../whole/runs runs || fault "resumed after a full disk: not the whole extraction"
  # The disk fills as the finish starts.
  rm -rf runs
  expect 1 ../finish env STOP=fill FILL=filler CURVORO_PRAAT="$here/stopper.sh" curvoro-extract ../corpus runs
  grep -qx "curvoro-extract: cannot write runs/runs.tsv: No space left on device" ../finish.err &&
    grep -qE "^curvoro-extract: stopped with $recordings of $recordings recordings" ../finish.err ||
    fault "a full disk at the finish: $(cat ../finish.err)"
  [ ! -e runs/runs.tsv ] && [ ! -e runs/skipped.tsv ] && [ ! -e runs/settings.tsv ] ||
    fault "a full disk at the finish left $(ls runs)"
  same ../whole/runs runs
  rm filler
  expect 0 ../resumed curvoro-extract --resume ../corpus runs
  diff -r ../whole/runs runs || fault "resumed after a full disk at the finish: not the whole extraction"
  cd ..

  # The resynthesis on a disk that fills: the recordings finished in place,
  # nothing of the others.
  umount small && mount -t tmpfs -o size=200k tmpfs small
  (cd fitted && expect 1 ../fullresynthesis curvoro-resynthesize ../corpus fits.tsv ../small/resynthesis)
  grep -qE "^curvoro-resynthesize: cannot write \.\./small/resynthesis/.*\.fit\.(wav|PitchTier): No space left on device$" \
    fullresynthesis.err &&
    grep -qE "^curvoro-resynthesize: stopped with [0-9]+ of $recordings recordings resynthesized into \.\./small/resynthesis; not resynthesized: " \
      fullresynthesis.err || fault "the resynthesis on a full disk: $(cat fullresynthesis.err)"
  [ -z "$(find small -name '*.curvoro-new')" ] || fault "the resynthesis left $(find small -name '*.curvoro-new')"
  same fitted/resynthesis small/resynthesis

  # Read-only file systems.
  disk readonly 64 ro
  expect 1 readonly curvoro-extract corpus readonly/runs
  [ "$(cat readonly.err)" = "curvoro-extract: cannot write readonly/runs: Read-only file system" ] ||
    fault "a read-only runs folder: $(cat readonly.err)"
  (cd fitted && expect 1 ../readonly curvoro-resynthesize ../corpus fits.tsv ../readonly/resynthesis)
  [ "$(head -n 1 readonly.err)" = "curvoro-resynthesize: cannot write ../readonly/resynthesis: Read-only file system" ] &&
    grep -qx "curvoro-resynthesize: stopped with 0 of $recordings recordings resynthesized into ../readonly/resynthesis; not resynthesized: .*" \
      readonly.err && [ "$(wc -l < readonly.err)" -eq 2 ] || fault "a read-only output folder: $(cat readonly.err)"
elif [ "$(id -u)" -ne 0 ]; then
  # No file system of its own: a folder without write permission.
  mkdir closed
  chmod a-w closed
  expect 1 closed curvoro-extract corpus closed/runs
  [ "$(cat closed.err)" = "curvoro-extract: cannot write closed/runs: Permission denied" ] ||
    fault "an unwritable runs folder: $(cat closed.err)"
  (cd fitted && expect 1 ../closed curvoro-resynthesize ../corpus fits.tsv ../closed/resynthesis)
  [ "$(head -n 1 closed.err)" = "curvoro-resynthesize: cannot write ../closed/resynthesis: Permission denied" ] ||
    fault "an unwritable output folder: $(cat closed.err)"
else
  # Root writes into any folder, and this root may not mount one.
  echo "not tested here: a full disk and a folder that cannot be written (no tmpfs can be mounted)"
fi

# A file that cannot be replaced: a folder where runs.tsv is to go as a
# stopped extraction is resumed. Once it is gone, --resume ends as ever.
mkdir inway
(cd inway && expect 130 ../inway env STOP=finish SIGNAL=INT CURVORO_PRAAT="$here/stopper.sh" setsid curvoro-extract \
  ../corpus runs)
mkdir inway/runs/runs.tsv
(cd inway && expect 1 ../inwayresumed curvoro-extract --resume ../corpus runs)
grep -qx "curvoro-extract: cannot write runs/runs.tsv: Is a directory" inwayresumed.err &&
  grep -qE "^curvoro-extract: $stopline$" inwayresumed.err || fault "a folder in the way of runs.tsv: $(cat inwayresumed.err)"
rmdir inway/runs/runs.tsv
(cd inway && expect 0 ../inwayresumed curvoro-extract --resume ../corpus runs)
diff -r whole/runs inway/runs || fault "resumed once runs.tsv could be written: not the whole extraction"

cd fitted
# A file that cannot be replaced: a folder where a sound is to go. The
# others are written; none is left aside.
mkdir -p blocked/张三.fit.wav/keep
expect 1 ../blocked curvoro-resynthesize ../corpus fits.tsv blocked
[ "$(grep -v '^recordings resynthesized' ../blocked.err)" = "curvoro-resynthesize: cannot write blocked/张三.fit.wav: Is a directory" ] ||
  fault "a folder in the way: $(cat ../blocked.err)"
[ -d blocked/张三.fit.wav/keep ] && [ -z "$(find blocked -name '*.curvoro-new')" ] || fault "the folder in the way: $(find blocked)"
rm -r blocked/张三.fit.wav
[ ! -e blocked/张三.fit.PitchTier ] || fault "the recording that could not be placed left its PitchTier"
rm -rf resynthesis.blocked && cp -r resynthesis resynthesis.blocked && rm resynthesis.blocked/张三.*
diff -r resynthesis.blocked blocked || fault "the others were not written whole"

# Stopped by a signal amid the resynthesis: the recordings finished in
# place, nothing of the one begun, the others named.
for signal in INT:130 TERM:143; do
  rm -rf stopped
  expect "${signal#*:}" ../stopped env STOP=resynthesis SIGNAL="${signal%:*}" CURVORO_PRAAT="$here/stopper.sh" \
    setsid curvoro-resynthesize ../corpus fits.tsv stopped
  grep -qE "^curvoro-resynthesize: stopped with [1-9] of $recordings recordings resynthesized into stopped; not resynthesized: [^ ].*$" \
    ../stopped.err || fault "stopped by SIG${signal%:*}: $(cat ../stopped.err)"
  left=$(sed -n 's/.*; not resynthesized: //p' ../stopped.err)
  [ "$(find stopped -name '*.fit.wav' | wc -l)" -eq $((recordings - $(echo "$left" | awk -F ', ' '{ print NF }'))) ] ||
    fault "stopped by SIG${signal%:*}: $(find stopped) but not resynthesized: $left"
  [ -z "$(find stopped -name '*.curvoro-new')" ] || fault "stopped by SIG${signal%:*}, it left $(find stopped -name '*.curvoro-new')"
  same resynthesis stopped
  for file in ${left//, / }; do
    [ ! -e "stopped/${file%.*}.fit.wav" ] && [ ! -e "stopped/${file%.*}.fit.PitchTier" ] ||
      fault "stopped by SIG${signal%:*}: $file is named as not resynthesized, but its files are there"
  done
done
