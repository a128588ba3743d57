#!/usr/bin/env bash
# jointbench.sh [BUILD] [UTTERANCES] [RUNS]
# The joint fit's cost against the chained fit's: UTTERANCES (default
# 1000) generated utterances of 10 syllables of 20 samples at 10 ms, each
# syllable 10 ms after the one before, fitted with curvoro-batch --chain
# and with --joint at -j $JOBS (default: the processor count), on the same
# cores; the median of RUNS runs (default 3) of each, their ratio, and each
# run's largest resident set. BUILD holds curvoro-batch (default
# build/release).
set -euo pipefail
build=${1:-build/release}
utterances=${2:-1000}
runs=${3:-3}
jobs=${JOBS:-$(nproc)}
work=$(mktemp -d /tmp/curvoro-joint-XXXXXX)
trap 'rm -rf "$work"' EXIT

awk -v count="$utterances" -v root="$work" 'BEGIN {
  srand(29);
  for (u = 0; u < count; u++) {
    base = 150 + 100 * rand();
    for (s = 0; s < 10; s++) {
      dir = sprintf("%s/u%04d/s%02d", root, u, s);
      system("mkdir -p " dir);
      trend = -300 + 600 * rand(); bend = -800 + 1600 * rand();
      data = dir "/data";
      printf "contour\nsyllable\nspeaker\nunit: Hz\nframe label voicing time f0\n----\n20\n" > data;
      for (i = 0; i < 20; i++) {
        t = i * 0.01;
        printf "%d syl V %.2f %.2f\n", i + 1, s * 0.2 + t, base + trend * t + bend * t * t + (rand() - 0.5) * 2 > data;
      }
      close(data);
      base = base + trend * 0.19 + bend * 0.0361;
      if (base < 100) base = 100 + 50 * rand();
      if (base > 300) base = 300 - 50 * rand();
      printf "-500 500\n-30 30\n1 150 0\n%.2f 0 0\n", base > (dir "/config");
      close(dir "/config");
    }
  }
}'
find "$work" -name config -printf '%h/\n' | sort > "$work/list"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# Seconds and largest resident set (KiB) of one run, on one line.
measure() { /usr/bin/time -f '%e %M' "$build/curvoro-batch" "$@" -j "$jobs" < "$work/list" 2>&1 >/dev/null | tail -n 1; }
timed() { local k; for k in $(seq "$runs"); do measure "$@"; done > "$work/times"; cut -d ' ' -f 1 "$work/times" | median; }
memory() { cut -d ' ' -f 2 "$work/times" | sort -g | tail -n 1; }

echo "$utterances utterances of 10 syllables of 20 samples, $jobs processors"
chained=$(timed --chain); chainedkb=$(memory)
joint=$(timed --joint); jointkb=$(memory)
printf '%-28s %8.2f s  %8d KiB\n' "curvoro-batch --chain:" "$chained" "$chainedkb"
printf '%-28s %8.2f s  %8d KiB\n' "curvoro-batch --joint:" "$joint" "$jointkb"
awk -v a="$joint" -v b="$chained" 'BEGIN { printf "%-28s %8.2fx\n", "joint / chained:", a / b }'
