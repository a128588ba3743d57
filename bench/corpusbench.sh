#!/usr/bin/env bash
# corpusbench.sh [BUILD] [COUNT]
# Fits COUNT generated syllables (40 samples at 10 ms, typical ranges) once
# with curvoro-batch -j $(nproc) and once with xargs -P $(nproc) -n 1
# curvoro, over the same directories, and reports both times. BUILD is the
# build folder holding both programs (default build/release).
set -euo pipefail
build=${1:-build/release}
count=${2:-10000}
jobs=$(nproc)
work=$(mktemp -d /tmp/curvoro-corpus-XXXXXX)
trap 'rm -rf "$work"' EXIT

awk -v count="$count" -v root="$work" 'BEGIN {
  srand(11);
  for (k = 0; k < count; k++) {
    dir = sprintf("%s/s%05d", root, k);
    system("mkdir -p " dir);
    base = 150 + 100 * rand(); trend = -300 + 600 * rand(); bend = -800 + 1600 * rand();
    data = dir "/data";
    printf "contour %d\nsyllable\nspeaker\nseconds hertz\nframe label voicing time f0\n----\n40\n", k > data;
    for (i = 0; i < 40; i++) {
      t = i * 0.01;
      printf "%d syl V %.2f %.2f\n", i + 1, t, base + trend * t + bend * t * t + (rand() - 0.5) * 2 > data;
    }
    close(data);
    printf "-300 300\n-20 20\n10 60 0\n%.2f 0 0\n", base > (dir "/config");
    close(dir "/config");
  }
}'
find "$work" -name config -printf '%h/\n' | sort > "$work/list"

seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null; end=$(date +%s.%N); awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'; }
rate() { awk -v n="$1" -v s="$2" 'BEGIN { printf "%.0f", n / s }'; }

echo "$count directories, $jobs processors"
batch=$(seconds sh -c "'$build/curvoro-batch' -j $jobs < '$work/list'")
xargsrun=$(seconds sh -c "xargs -P $jobs -n 1 '$build/curvoro' < '$work/list'")
printf 'curvoro-batch -j %d:        %6.2f s  (%s directories/s)\n' "$jobs" "$batch" "$(rate "$count" "$batch")"
printf 'xargs -P %d -n 1 curvoro:   %6.2f s  (%s directories/s)\n' "$jobs" "$xargsrun" "$(rate "$count" "$xargsrun")"
awk -v a="$xargsrun" -v b="$batch" 'BEGIN { printf "ratio:                       %6.2fx\n", a / b }'
