#!/usr/bin/env bash
# makecorpus.sh COUNT ROOT
# Lays out COUNT generated syllables under ROOT (40 samples at 10 ms,
# typical ranges; a syllable starts one frame after the one before ends, as
# the extraction lays them), grouped into utterances of 4 to 10 syllables as
# ROOT/uNNNN/sNN/, and writes their list, one DIR/ per line, to ROOT/list.
set -euo pipefail
count=$1
work=$2
awk -v count="$count" -v root="$work" 'BEGIN {
  srand(11);
  k = 0;
  for (u = 0; k < count; u++) {
    size = 4 + int(7 * rand());
    system("mkdir -p " root "/u" sprintf("%04d", u));
    for (s = 0; s < size && k < count; s++) {
      dir = sprintf("%s/u%04d/s%02d", root, u, s);
      system("mkdir " dir);
      base = 150 + 100 * rand(); trend = -300 + 600 * rand(); bend = -800 + 1600 * rand();
      data = dir "/data";
      printf "contour %d\nsyllable\nspeaker\nseconds hertz\nframe label voicing time f0\n----\n40\n", k > data;
      for (i = 0; i < 40; i++) {
        t = i * 0.01;
        printf "%d syl V %.2f %.2f\n", i + 1, s * 0.40 + t, base + trend * t + bend * t * t + (rand() - 0.5) * 2 > data;
      }
      close(data);
      printf "-300 300\n-20 20\n10 60 0\n%.2f 0 0\n", base > (dir "/config");
      close(dir "/config");
      k++;
    }
  }
}'
find "$work" -name config -printf '%h/\n' | sort > "$work/list"
