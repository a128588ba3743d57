#!/usr/bin/env bash
# longfit.sh [CURVORO] [SAMPLES]
# Fits one contour of SAMPLES samples (default 1,000,000: 10,000 s at
# 10 ms, a slow wave with noise) from the command line and reports the
# time and the peak memory, as GNU time measures them. CURVORO is the
# program (default build/release/curvoro).
set -euo pipefail
curvoro=${1:-build/release/curvoro}
samples=${2:-1000000}
work=$(mktemp -d /tmp/curvoro-long-XXXXXX)
trap 'rm -rf "$work"' EXIT
awk -v n="$samples" 'BEGIN {
  srand(3);
  printf "long contour\nsyllable\nspeaker\nseconds hertz\nframe label voicing time f0\n----\n%d\n", n;
  for (i = 0; i < n; i++) {
    t = i * 0.01;
    printf "%d s V %.2f %.2f\n", i + 1, t, 200 + 20 * sin(t * 0.7) + (rand() - 0.5) * 2;
  }
}' > "$work/data"
printf -- '-300 300\n-20 20\n10 60 0\n200 0 0\n' > "$work/config"
/usr/bin/time -f "$samples samples: %e s, peak %M KiB" "$curvoro" "$work/"
head -3 "$work/output"
