#!/bin/sh
# runfuzzer.sh TARGET SEEDS REGRESSIONS SECONDS
# Replays every stored regression input, then fuzzes from a copy of the seed
# corpus (the fuzzer adds to its first corpus folder; the seeds stay as they
# are) for SECONDS seconds with a fixed seed. Any crash, leak or timeout
# fails the run and leaves its input in the working folder it names.
set -eu
target=$1
seeds=$2
regressions=$3
seconds=$4

if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
  "$target" "$regressions"/*
fi

work=$(mktemp -d /tmp/curvoro-corpus-XXXXXX)
cp "$seeds"/* "$work"/
cd "$work"
"$target" -seed=1 -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$work" 2>fuzz.log \
  || { tail -n 60 fuzz.log; echo "inputs kept in $work"; exit 1; }
grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' fuzz.log || true
echo "corpus: $(ls "$work" | grep -c -v '^fuzz.log$') inputs"
rm -rf "$work"
