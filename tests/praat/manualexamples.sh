#!/bin/bash
# manualexamples.sh BUILD
# The EXAMPLES of the manual pages of the corpus road, as mandoc prints
# them from the installed pages, run line by line after an install in a
# folder that holds a corpus of two synthesized recordings with their
# TextGrids (one in a subfolder), each page in a fresh copy: whatever a
# page's example writes is checked to be there.
set -euo pipefail
build=$(cd "$1" && pwd)
. "$(dirname "$0")/../support/needs.sh"
needs "praat, espeak-ng, mandoc" praat espeak-ng mandoc
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/curvoro-examples-XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
cmake --install "$build" --prefix "$work/prefix" > /dev/null
export PATH="$work/prefix/bin:$PATH"
fault() {
  echo "$*"
  exit 1
}

mkdir -p corpus/speaker2
espeak-ng -v cmn -g 8 -w corpus/妈妈.wav "妈妈骂马"
espeak-ng -v en -g 8 -w corpus/speaker2/away.wav "we were away a year ago"
printf '%s\t%s\tsyllable\t%s\n' "$work/corpus/妈妈.wav" "$work/corpus/妈妈.TextGrid" "妈 妈 骂 马" \
  "$work/corpus/speaker2/away.wav" "$work/corpus/speaker2/away.TextGrid" "we were a way a year a go" > grids.txt
praat --run "$here/makegrids.praat" "$work/grids.txt"

# examples PAGE: the lines of the examples on the page, as printed (indented
# twice, beyond the text between them).
examples() {
  mandoc -T ascii -O width=300 "$work/prefix/share/man/man1/$1.1" | sed 's/.\x08//g' |
    sed -n '/^EXAMPLES$/,/^SEE ALSO$/p' | sed -n 's/^ \{14\}\([^ ].*\)$/\1/p'
}

# run PAGE: the page's examples in a fresh copy of the corpus, each line
# as it is printed; each must succeed.
run() {
  local commands
  commands=$(examples "$1")
  [ -n "$commands" ] || fault "$1(1) prints no example"
  rm -rf "$1" && mkdir "$1" && cp -r corpus "$1/"
  (cd "$1" && bash -e -o pipefail -c "$commands" > ../"$1.out" 2> ../"$1.err") ||
    { cat "$1.err"; fault "$1(1)'s example failed: $commands"; }
}

run curvoro-extract
[ "$(grep -c . curvoro-extract/runs/runs.tsv)" -ge 9 ] && [ -s curvoro-extract/fits.tsv ] ||
  fault "curvoro-extract(1): $(ls -R curvoro-extract)"
grep -qx "units	st" curvoro-extract/runs/settings.tsv || fault "curvoro-extract(1) did not replace the runs in st"

run curvoro-resynthesize
for name in 妈妈 speaker2/away; do
  [ -s "curvoro-resynthesize/resynthesis/$name.fit.wav" ] || fault "curvoro-resynthesize(1): no $name.fit.wav"
done

run curvoro-report
[ "$(tail -n +2 curvoro-report/fits.tsv | cut -f 2 | sort -u)" = ok ] ||
  fault "curvoro-report(1): not a table of the extraction's runs: $(cut -f 1,2 curvoro-report/fits.tsv)"
grep -q "runs/妈妈/0001_妈/" curvoro-report/corpus.html || fault "curvoro-report(1): no page of the runs"
[ "$(find curvoro-report -maxdepth 1 -name '*.html' | wc -l)" -eq 2 ] ||
  fault "curvoro-report(1): the pages $(find curvoro-report -maxdepth 1 -name '*.html')"
