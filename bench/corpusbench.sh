#!/usr/bin/env bash
# corpusbench.sh [BUILD] [COUNT]
# Fits COUNT generated syllables (40 samples at 10 ms, typical ranges),
# grouped into utterances of 4 to 10 syllables, with curvoro-batch at
# -j $(nproc) and at -j 1, unchained and chained (--chain), and once with
# xargs -P $(nproc) -n 1 curvoro over the same directories, and reports the
# times. Before each chained run the configs are laid out afresh, so that
# every run rewrites them. BUILD is the build folder holding both programs
# (default build/release).
set -euo pipefail
build=${1:-build/release}
count=${2:-10000}
jobs=$(nproc)
work=$(mktemp -d /tmp/curvoro-corpus-XXXXXX)
trap 'rm -rf "$work"' EXIT

"$(dirname "$0")/makecorpus.sh" "$count" "$work"
(cd "$work" && find . -name config | tar cf configs.tar -T -)
fresh() { (cd "$work" && tar xf configs.tar); }

seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null; end=$(date +%s.%N); awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'; }
rate() { awk -v n="$1" -v s="$2" 'BEGIN { printf "%.0f", n / s }'; }
report() { printf '%-34s %6.2f s  (%s directories/s)\n' "$1" "$2" "$(rate "$count" "$2")"; }
ratio() { awk -v a="$2" -v b="$3" -v what="$1" 'BEGIN { printf "%-34s %6.2fx\n", what, a / b }'; }

echo "$count directories in $(ls -d "$work"/u* | wc -l) utterances, $jobs processors"
# The first run lays the result files; the timed ones replace them.
"$build/curvoro-batch" -j "$jobs" < "$work/list" >/dev/null || true
batch=$(seconds sh -c "'$build/curvoro-batch' -j $jobs < '$work/list'")
fresh
chained=$(seconds sh -c "'$build/curvoro-batch' --chain -j $jobs < '$work/list'")
batch1=$(seconds sh -c "'$build/curvoro-batch' -j 1 < '$work/list'")
fresh
chained1=$(seconds sh -c "'$build/curvoro-batch' --chain -j 1 < '$work/list'")
fresh
xargsrun=$(seconds sh -c "xargs -P $jobs -n 1 '$build/curvoro' < '$work/list'")
report "curvoro-batch -j $jobs:" "$batch"
report "curvoro-batch --chain -j $jobs:" "$chained"
report "curvoro-batch -j 1:" "$batch1"
report "curvoro-batch --chain -j 1:" "$chained1"
report "xargs -P $jobs -n 1 curvoro:" "$xargsrun"
ratio "chained / unchained, -j $jobs:" "$chained" "$batch"
ratio "chained / unchained, -j 1:" "$chained1" "$batch1"
ratio "xargs / curvoro-batch -j $jobs:" "$xargsrun" "$batch"
