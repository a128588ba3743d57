#!/bin/bash
# pictures.sh BUILD SOURCE
# tools/pictures, which draws the README's pictures, still runs from
# nothing but espeak-ng and Praat: into a folder of the test's own, the
# pictures at their sizes (the utterance 800 by 500, the same fitted three
# ways 800 by 1500, the report's page 1400 by 1100), the whole route without a failed fit or a word of error.
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
. "$(dirname "$0")/../support/needs.sh"
. "$(dirname "$0")/../report/headless.sh"
needs "praat, espeak-ng, librsvg2-bin" praat espeak-ng rsvg-convert
chromium_program >/dev/null || skiporfail "chromium is not installed (Debian package chromium)"
work=$(mktemp -d /tmp/curvoro-pictures-test-XXXXXX)
trap 'rm -rf "$work"' EXIT
"$source/tools/pictures" "$build" "$work/out" 2>"$work/err" || { cat "$work/err"; exit 1; }
grep -v -e '^run directories written: 40,' -e '^curvoro-batch: chained 40 syllables: 10 own, 30 carried, 0 restarted' "$work/err" &&
  { echo "unexpected messages above"; exit 1; }
# A PNG's width and height are the big-endian words at bytes 16 and 20.
size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d\n", $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'; }
[ "$(size "$work/out/utterance.png")" = 800x500 ] || { echo "utterance.png is $(size "$work/out/utterance.png")"; exit 1; }
[ "$(size "$work/out/report.png")" = 1400x1100 ] || { echo "report.png is $(size "$work/out/report.png")"; exit 1; }
[ "$(size "$work/out/threeways.png")" = 800x1500 ] || { echo "threeways.png is $(size "$work/out/threeways.png")"; exit 1; }
echo "the three pictures drawn"
