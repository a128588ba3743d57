#!/usr/bin/env bash
# learnbench.sh [BUILD] [UTTERANCES]
# Learns the targets of 4 categories from UTTERANCES (default 2000)
# utterances of 5 chained syllables of 40 samples at 10 ms (10,000
# syllables), made from planted targets (in Hz, the default ranges) with
# 1 Hz of noise, with curvoro-learn -j 2 and -j 1 (slopes -400..400 Hz/s,
# as the figure in docs/speed.md was measured), and reports the times; then,
# where BUILD has bench/learnwarm (the bench preset builds it), what a
# bootstrap replicate costs: a learning of as many utterances drawn with
# replacement, started from the whole list's targets. BUILD is the build
# folder holding the programs (default build/release). The figures of
# docs/speed.md are those of `taskset -c 0,1 bench/learnbench.sh build/bench`:
# two cores.
set -euo pipefail
build=${1:-build/release}
utterances=${2:-2000}
work=$(mktemp -d /tmp/curvoro-learn-XXXXXX)
trap 'rm -rf "$work"' EXIT

# The chained model curve of each syllable's planted target, its final
# state carried into the next one, plus Gaussian noise (Box-Muller).
awk -v utterances="$utterances" -v work="$work" 'BEGIN {
  srand(23)
  slope[1] = 0; height[1] = 220; rate[1] = 40
  slope[2] = 150; height[2] = 180; rate[2] = 30
  slope[3] = -100; height[3] = 150; rate[3] = 25
  slope[4] = -300; height[4] = 200; rate[4] = 50
  list = work "/runs.tsv"
  print "dir\ttone" > list
  for (u = 0; u < utterances; u++) {
    start = 0
    for (s = 0; s < 5; s++) {
      c = 1 + int(rand() * 4)
      m = slope[c]; b = height[c]; l = rate[c]
      if (s == 0) { y = b + 40 * rand() - 20; v = 0; a = 0 }
      c1 = y - b; c2 = v - m + l * c1; c3 = (a + 2 * l * c2 - l * l * c1) / 2
      dir = sprintf("%s/u%04d/s%d", work, u, s)
      system("mkdir -p " dir)
      data = dir "/data"
      printf "h1\nh2\nh3\nh4\nh5\nh6\n40\n" > data
      for (i = 0; i < 40; i++) {
        t = i * 0.01
        f[i] = m * t + b + (c1 + c2 * t + c3 * t * t) * exp(-l * t)
        noise = sqrt(-2 * log(1 - rand())) * cos(6.283185307179586 * rand())
        printf "%d s V %.2f %.3f\n", i + 1, start + t, f[i] + noise > data
      }
      close(data)
      y = f[39]; v = (f[39] - f[38]) / 0.01; a = (v - (f[38] - f[37]) / 0.01) / 0.01
      start += 0.41
      print dir "/\t" c > list
    }
  }
}'

seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null; end=$(date +%s.%N); awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'; }
echo "$((utterances * 5)) syllables of 40 samples in 4 categories"
for jobs in 2 1; do
  took=$(seconds "$build/curvoro-learn" -j "$jobs" --slope=-400:400 --by tone "$work/runs.tsv")
  printf 'curvoro-learn -j %s  %6.2f s\n' "$jobs" "$took"
done
"$build/curvoro-learn" -j 2 --slope=-400:400 --by tone "$work/runs.tsv"
if [ -x "$build/bench/learnwarm" ]; then
  "$build/bench/learnwarm" "$work/runs.tsv" 2 3
else
  echo "learnwarm: not in $build (cmake --preset bench && cmake --build --preset bench, then BUILD build/bench)"
fi
