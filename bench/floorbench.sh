#!/usr/bin/env bash
# floorbench.sh [BUILD] [FLOOR] [COUNT] [ROUNDS]
# curvoro-batch against the floor program (corpusfloor: read the two input
# files, write a result of the same size, nothing else) on COUNT generated
# syllables, at -j 1 and -j $(nproc), in three states of the result files:
#   none     no result files (removed before each run, outside the timing);
#   same     the files a run of the same program left (a corpus fitted
#            again: curvoro-batch finds its bytes there and keeps them);
#   changed  other bytes of the same size (new configs, say: curvoro-batch
#            replaces every file; laid out before each run, untimed).
# For the floor, same and changed are one case: it always overwrites. Each
# figure is the median of ROUNDS runs. BUILD holds curvoro-batch (default
# build/release), FLOOR is the floor program (default
# build/bench/bench/corpusfloor).
set -euo pipefail
build=${1:-build/release}
floor=${2:-build/bench/bench/corpusfloor}
count=${3:-10000}
rounds=${4:-5}
jobs=$(nproc)
work=$(mktemp -d /tmp/curvoro-floor-XXXXXX)
trap 'rm -rf "$work"' EXIT

"$(dirname "$0")/makecorpus.sh" "$count" "$work"
# The floor writes as many bytes as curvoro does for each directory.
"$build/curvoro-batch" -j "$jobs" < "$work/list" >/dev/null
while read -r dir; do printf '%s %s\n' "$dir" "$(stat -c %s "${dir}output")"; done < "$work/list" > "$work/sizes"

seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null; end=$(date +%s.%N); awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
batch() { sh -c "'$build/curvoro-batch' -j $1 < '$work/list'"; }
floorrun() { sh -c "'$floor' -j $1 < '$work/sizes'"; }
# Lays out the state a timed run starts from.
prepare() {
  case $1 in
    none) find "$work" -name output -delete ;;
    same) "$2" "$3" >/dev/null ;;
    changed) floorrun "$3" ;;
  esac
}
timed() { # PROGRAM JOBS STATE
  : > "$work/times"
  for ((r = 0; r < rounds; r++)); do
    prepare "$3" "$1" "$2"
    seconds "$1" "$2" >> "$work/times"
  done
  median < "$work/times"
}

echo "$count directories, $jobs processors, medians of $rounds runs"
printf '%-26s %10s %10s %8s\n' "" "batch" "floor" "ratio"
for j in 1 "$jobs"; do
  for state in none same changed; do
    b=$(timed batch "$j" "$state")
    f=$(timed floorrun "$j" "$([ "$state" = none ] && echo none || echo same)")
    awk -v what="-j $j, results: $state" -v b="$b" -v f="$f" \
      'BEGIN { printf "%-26s %9.2fs %9.2fs %7.2fx\n", what, b, f, b / f }'
  done
done
