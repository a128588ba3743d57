#!/usr/bin/env bash
# corpusbench.sh [BUILD] [COUNT] [RUNS]
# Fits COUNT generated syllables (40 samples at 10 ms, typical ranges),
# grouped into utterances of 4 to 10 syllables, with curvoro-batch at
# -j $JOBS (default: the processor count) and at -j 1, unchained and
# chained (--chain), and with xargs -P $JOBS -n 1 curvoro over the same
# directories, and reports the median of RUNS runs (default 5) of each.
# Every run starts from a fresh copy: no result file and no chained file
# is there before it. BUILD is the build folder holding both programs
# (default build/release).
set -euo pipefail
build=${1:-build/release}
count=${2:-10000}
runs=${3:-5}
jobs=${JOBS:-$(nproc)}
work=$(mktemp -d /tmp/curvoro-corpus-XXXXXX)
trap 'rm -rf "$work"' EXIT

"$(dirname "$0")/makecorpus.sh" "$count" "$work"
fresh() { find "$work" \( -name output -o -name 'chain-*' -o -name '*.curvoro-new' \) -delete; }

seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null; end=$(date +%s.%N); awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
timed() { local k; for k in $(seq "$runs"); do fresh; seconds sh -c "$1 || true"; done | median; }
rate() { awk -v n="$1" -v s="$2" 'BEGIN { printf "%.0f", n / s }'; }
report() { printf '%-34s %6.2f s  (%s directories/s)\n' "$1" "$2" "$(rate "$count" "$2")"; }
ratio() { awk -v a="$2" -v b="$3" -v what="$1" 'BEGIN { printf "%-34s %6.2fx\n", what, a / b }'; }

echo "$count directories in $(ls -d "$work"/u* | wc -l) utterances, $jobs processors"
batch=$(timed "'$build/curvoro-batch' -j $jobs < '$work/list'")
chained=$(timed "'$build/curvoro-batch' --chain -j $jobs < '$work/list'")
batch1=$(timed "'$build/curvoro-batch' -j 1 < '$work/list'")
chained1=$(timed "'$build/curvoro-batch' --chain -j 1 < '$work/list'")
xargsrun=$(timed "xargs -P $jobs -n 1 '$build/curvoro' < '$work/list'")
report "curvoro-batch -j $jobs:" "$batch"
report "curvoro-batch --chain -j $jobs:" "$chained"
report "curvoro-batch -j 1:" "$batch1"
report "curvoro-batch --chain -j 1:" "$chained1"
report "xargs -P $jobs -n 1 curvoro:" "$xargsrun"
ratio "chained / unchained, -j $jobs:" "$chained" "$batch"
ratio "chained / unchained, -j 1:" "$chained1" "$batch1"
ratio "xargs / curvoro-batch -j $jobs:" "$xargsrun" "$batch"
