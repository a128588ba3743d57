#!/usr/bin/env bash
# floorbench.sh [BUILD] [FLOOR] [COUNT] [ROUNDS]
# curvoro-batch against the floor program (corpusfloor: read the two input
# files, write a result of the same size, nothing else) on COUNT generated
# syllables, at -j 1 and -j $(nproc), with the result files already there
# (each run replaces them) and without (removed before each run, outside
# the timing). Each figure is the median of ROUNDS runs, the two programs
# taking turns. BUILD holds curvoro-batch (default build/release), FLOOR is
# the floor program (default build/bench/bench/corpusfloor).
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
clearoutputs() { find "$work" -name output -delete; }

echo "$count directories, $jobs processors, medians of $rounds runs"
printf '%-28s %10s %10s %8s\n' "" "batch" "floor" "ratio"
for j in 1 "$jobs"; do
  for existing in yes no; do
    : > "$work/batch"; : > "$work/floor"
    for ((r = 0; r < rounds; r++)); do
      [ "$existing" = no ] && clearoutputs
      seconds sh -c "'$build/curvoro-batch' -j $j < '$work/list'" >> "$work/batch"
      [ "$existing" = no ] && clearoutputs
      seconds sh -c "'$floor' -j $j < '$work/sizes'" >> "$work/floor"
    done
    b=$(median < "$work/batch"); f=$(median < "$work/floor")
    awk -v what="-j $j, outputs there: $existing" -v b="$b" -v f="$f" \
      'BEGIN { printf "%-28s %9.2fs %9.2fs %7.2fx\n", what, b, f, b / f }'
  done
done
