#!/usr/bin/env bash
# countbench.sh [set|length|grid|all] [BUILD]
# Instructions counted by callgrind (deterministic, unlike times), whole
# process and search alone, for curvoro against the same program with the
# plain evaluation (scoredcurvoro plain: qta then sse for every candidate)
# and with each lane kernel this processor can run (scoredcurvoro KERNEL).
# Every run has an empty environment, and each case's result files must be
# the same bytes whatever the scoring, or the bench stops.
#   set     short syllable-like contours (10-30 samples) on the small grids
#           of real use: level slope, held rate, or both; 11-463 candidates.
#           Sorted by the search's ratio, smallest first.
#   length  two contours of 10^2 to 10^6 samples (longfit.sh's slow wave,
#           the search benchmark's declining curve): instructions per sample,
#           and the shares of the lane kernel, the exponentials, reading and
#           writing.
#   grid    one 40-sample contour on grids of 11 to some 73,000 candidates.
# BUILD is the bench preset's folder (default build/bench).
set -euo pipefail
what=${1:-all}
build=${2:-build/bench}
curvoro=$build/curvoro
scored=$build/bench/scoredcurvoro
makecontour=$build/bench/makecontour
for program in "$curvoro" "$scored" "$makecontour"; do
  [ -x "$program" ] || { echo "countbench.sh: no $program; build the bench preset first" >&2; exit 2; }
done
command -v valgrind >/dev/null || { echo "countbench.sh: needs valgrind" >&2; exit 2; }
work=$(mktemp -d /tmp/curvoro-count-XXXXXX)
trap 'rm -rf "$work"' EXIT
mapfile -t kernels < <("$scored" --kernels)

# contourdir DIR SHAPE SAMPLES SEED: a directory whose data is the
# generated contour (makecontour).
contourdir() {
  mkdir -p "$1"
  "$makecontour" "$2" "$3" "$4" > "$1/data"
}

# The first observed value, for the config's starting level.
firstvalue() { awk 'NR == 8 { printf "%.0f", $5 }' "$1/data"; }

# measure OUTFILE PROGRAM... DIR/: runs the program under callgrind with an
# empty environment and prints its whole count and its search's count, and
# keeps the result file as OUTFILE.result for the byte check.
measure() {
  local out=$1
  shift
  env -i valgrind --tool=callgrind --callgrind-out-file="$out" "$@" 2>/dev/null >/dev/null ||
    { echo "countbench.sh: $* failed" >&2; exit 1; }
  cp "${!#}output" "$out.result"
  callgrind_annotate --inclusive=yes --threshold=100 "$out" 2>/dev/null | awk '
    /PROGRAM TOTALS/ { gsub(/,/, "", $1); total = $1 }
    /:searchtarget\(fitconfig const&, contour const&/ && !search { gsub(/,/, "", $1); search = $1 }
    END { print total, search }'
}

# shares OUTFILE: the shares of the whole count in the lane kernel, the
# exponentials, reading and writing, in percent.
shares() {
  local kernel exps reading writing
  kernel=$(callgrind_annotate --threshold=100 "$1" 2>/dev/null | awk '/scorelanes|scorehalves/ { gsub(/,/, "", $1); s += $1 } END { print s + 0 }')
  exps=$(callgrind_annotate --threshold=100 "$1" 2>/dev/null | awk '/:__ieee754_exp|:exp |:__exp/ { gsub(/,/, "", $1); s += $1 } END { print s + 0 }')
  reading=$(callgrind_annotate --inclusive=yes --threshold=100 "$1" 2>/dev/null | awk '/:readinputs\(/ && !r { gsub(/,/, "", $1); r = $1 } END { print r + 0 }')
  writing=$(callgrind_annotate --inclusive=yes --threshold=100 "$1" 2>/dev/null | awk '/:writeoutput\(/ && !w { gsub(/,/, "", $1); w = $1 } END { print w + 0 }')
  echo "$kernel $exps $reading $writing"
}

# samebytes DIR: every scoring's result file of the case is the same.
samebytes() {
  local f
  for f in "$work"/cg.*.result; do
    cmp -s "$f" "$work/cg.curvoro.result" || { echo "countbench.sh: $1: $f differs from curvoro's result" >&2; exit 1; }
  done
}

# candidates CONFIGDIR: the candidates of both phases as the plain search
# walks them, from the config alone (the fine grid's size does not depend
# on its centre for whole-number ranges).
candidates() {
  awk 'NR == 1 { smin = $1; smax = $2 } NR == 2 { hmin = $1; hmax = $2 } NR == 3 { rmin = $1; rmax = $2; held = $3 == 1 }
    function coarse(lo, hi, step,   v, k) { k = 0; for (v = lo + step; step / 2 + (hi - step) > v; v += step) k++; return k }
    END {
      w = smax - smin; w = w < 0 ? -w : w; level = int(w) < 40;
      s = level ? 1 : coarse(smin, smax, 20); h = coarse(hmin, hmax, 5); r = held ? 1 : coarse(rmin, rmax, 10);
      print s * h * r + (level ? 1 : 40) * 10 * (held ? 1 : 20) }' "$1/config"
}

# countcase NAME DIR: one line of figures for a case directory with config
# and data: candidates, samples, then plain, best and each kernel's search
# counts and whole counts.
countcase() {
  local dir=$2 plain fast k line
  rm -f "$work"/cg.*
  plain=$(measure "$work/cg.plain" "$scored" plain "$dir/")
  fast=$(measure "$work/cg.curvoro" "$curvoro" "$dir/")
  line="$1 $(candidates "$dir") $(awk 'NR == 7 { print $1 }' "$dir/data") $plain $fast"
  for k in "${kernels[@]}"; do
    line="$line $(measure "$work/cg.$k" "$scored" "$k" "$dir/")"
  done
  samebytes "$1"
  echo "$line"
}

# The small grids: CONFIG-NAME "slope range" "offset range" "rate range and flag".
grids=(
  "level-held-5 -10_10 -5_5 30_0_1"
  "level-held-10 -10_10 -10_10 30_0_1"
  "level-held-20 -10_10 -20_20 30_0_1"
  "level-held-50 -10_10 -50_50 30_0_1"
  "level-rate-10..40 -10_10 -20_20 10_40_0"
  "level-rate-0..60 -10_10 -20_20 0_60_0"
  "held-slope-0..40 0_40 -20_20 30_0_1"
  "held-slope-100-10 -100_100 -10_10 30_0_1"
  "held-slope-100-20 -100_100 -20_20 40_0_1"
)
shapes=(rising falling level dipping peaking)

runset() {
  local g=0 n dir name slope offset rate shape
  : > "$work/set"
  for entry in "${grids[@]}"; do
    read -r name slope offset rate <<< "$entry"
    for n in 10 20 30; do
      shape=${shapes[$(((g + n / 10) % ${#shapes[@]}))]}
      dir="$work/cases/$name-$n-$shape"
      contourdir "$dir" "$shape" "$n" $((g * 31 + n))
      printf '%s\n%s\n%s\n%s 0 0\n' "${slope/_/ }" "${offset/_/ }" "${rate//_/ }" "$(firstvalue "$dir")" > "$dir/config"
      countcase "$name-$n-$shape" "$dir" >> "$work/set"
    done
    g=$((g + 1))
  done
  echo "Syllables on small grids: instructions, search and whole process; ratio = plain / fast."
  echo "Each kernel's search ratio; 'whole' is curvoro against scoredcurvoro plain."
  # Fields: case, candidates, samples, then whole and search of plain,
  # curvoro and each kernel in turn.
  awk -v kernels="${kernels[*]}" '
    BEGIN { nk = split(kernels, name, " ") }
    {
      lowest = $5 / $7
      for (k = 1; k <= nk; k++) { r = $5 / $(7 + 2 * k); ratio[NR, k] = r; if (r < lowest) lowest = r }
      key[NR] = lowest; line[NR] = $0
    }
    END {
      for (i = 1; i <= NR; i++) order[i] = i
      for (i = 2; i <= NR; i++) for (j = i; j > 1 && key[order[j]] < key[order[j - 1]]; j--) { t = order[j]; order[j] = order[j - 1]; order[j - 1] = t }
      printf "%-30s %4s %3s %9s %9s %7s", "case", "cand", "n", "plain", "fast", "ratio"
      for (k = 1; k <= nk; k++) printf " %8s", name[k]
      printf " %10s %10s %7s\n", "plain all", "fast all", "whole"
      for (o = 1; o <= NR; o++) {
        i = order[o]; split(line[i], f, " ")
        printf "%-30s %4d %3d %9d %9d %6.2fx", f[1], f[2], f[3], f[5], f[7], f[5] / f[7]
        for (k = 1; k <= nk; k++) printf " %7.2fx", ratio[i, k]
        whole = f[4] / f[6]
        printf " %10d %10d %6.2fx\n", f[4], f[6], whole
        if (o == 1) worst = key[i]
        if (f[5] >= 250000 && (big == "" || whole < big)) big = whole
        if (o == 1 || whole < anywhole) anywhole = whole
      }
      printf "smallest search ratio %.2fx; smallest whole-process ratio %.2fx", worst, anywhole
      if (big != "") printf ", %.2fx where the plain search costs 250,000 or more", big
      printf "\n"
    }' "$work/set"
}

# lengthsweep SHAPE CONFIG: one contour shape at growing length.
lengthsweep() {
  local n dir counts fast kernel exps reading writing
  printf '%8s %14s %10s %10s %8s %8s %8s %8s\n' samples whole search/n whole/n kernel exp read write
  for n in 100 300 1000 3000 10000 30000 100000 300000 1000000; do
    dir="$work/long-$n"
    contourdir "$dir" "$1" "$n" 3
    printf -- '%s\n' "$2" | tr _ '\n' > "$dir/config"
    counts=$(measure "$work/cg.long" "$curvoro" "$dir/")
    read -r -a fast <<< "$counts"
    read -r kernel exps reading writing <<< "$(shares "$work/cg.long")"
    awk -v n="$n" -v w="${fast[0]}" -v s="${fast[1]}" -v k="$kernel" -v e="$exps" -v r="$reading" -v o="$writing" \
      'BEGIN { printf "%8d %14.0f %10.0f %10.0f %7.1f%% %7.1f%% %7.1f%% %7.1f%%\n", n, w, s / n, w / n, 100 * k / w, 100 * e / w, 100 * r / w, 100 * o / w }'
    rm -rf "$dir"
  done
}

runlength() {
  echo "Growing length: curvoro's instructions, whole process and search per sample, and shares of the whole."
  echo "A slow wave (longfit.sh's), slope -300..300, offset -20..20, rate 10..60:"
  lengthsweep wave "-300 300_-20 20_10 60 0_200 0 0"
  echo "A declining model curve with noise (the search benchmark's), slope -200..200, offset -20..20, rate 0..60:"
  lengthsweep declining "-200 200_-20 20_0 60 0_190 0 0"
}

rungrid() {
  local dir entry name slope offset rate
  dir="$work/grid"
  contourdir "$dir" rising 40 7
  echo "One 40-sample contour on growing grids: instructions of the search alone."
  printf '%-30s %7s %13s %11s %8s' grid cand plain fast ratio
  for k in "${kernels[@]}"; do printf ' %9s' "$k"; done
  printf '\n'
  for entry in \
    "level-held-5 -10_10 -5_5 30_0_1" \
    "level-held-20 -10_10 -20_20 30_0_1" \
    "level-rate-0..60 -10_10 -20_20 0_60_0" \
    "held-slope-100-20 -100_100 -20_20 30_0_1" \
    "slope-100-10-rate-0..60 -100_100 -10_10 0_60_0" \
    "slope-300-20-rate-10..80 -300_300 -20_20 10_80_0" \
    "slope-600-40-rate-0..150 -600_600 -40_40 0_150_0" \
    "slope-1500-60-rate-0..200 -1500_1500 -60_60 0_200_0"; do
    read -r name slope offset rate <<< "$entry"
    printf '%s\n%s\n%s\n%s 0 0\n' "${slope/_/ }" "${offset/_/ }" "${rate//_/ }" "$(firstvalue "$dir")" > "$dir/config"
    rm -f "$work"/cg.*
    countcase "$name" "$dir" | awk -v nk="${#kernels[@]}" '{
      printf "%-30s %7d %13d %11d %7.1fx", $1, $2, $5, $7, $5 / $7
      for (k = 1; k <= nk; k++) printf " %8.1fx", $5 / $(7 + 2 * k)
      printf "\n" }'
  done
}

case $what in
  set) runset ;;
  length) runlength ;;
  grid) rungrid ;;
  all) runset; echo; rungrid; echo; runlength ;;
  *) echo "usage: countbench.sh [set|length|grid|all] [BUILD]" >&2; exit 2 ;;
esac
