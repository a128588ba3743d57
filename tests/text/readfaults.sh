#!/bin/bash
# readfaults.sh BUILD EXAMPLES
# Every program reads its lists and tables by the one reader: a list or
# table that cannot be read (a folder given for it) is named with the
# reason and status 1, never taken for a short or empty one; a line too
# long or wider than the header is refused with its number; and a list
# written on Windows (a byte-order mark, CRLF, a blank last line) is read
# as the same list. Each case checks standard output, standard error, the
# status and what is left on disk.
set -euo pipefail
build=$(cd "$1" && pwd)
examples=$(cd "$2" && pwd)
work=$(mktemp -d /tmp/curvoro-readfaults-XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fault() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# expect STATUS ERR OUT PROGRAM ARG... [< INPUT]: standard error exactly ERR
# (one line), standard output exactly OUT.
expect() {
  local status=$1 err=$2 out=$3 got=0
  shift 3
  "$@" > out.txt 2> err.txt || got=$?
  [ "$got" -eq "$status" ] || fault "${*##*/}: status $got, not $status"
  [ "$(cat err.txt)" = "$err" ] || fault "${*##*/}: said '$(cat err.txt)', not '$err'"
  [ "$(cat out.txt)" = "$out" ] || fault "${*##*/}: wrote '$(cat out.txt)', not '$out'"
}
cp -r "$examples/rising" "$examples/falling" .
mkdir folder
header=$(printf 'dir\tstatus\tslope\theight\trate\tlevel\tvelocity\tacceleration\trmse\tcorrelation\tsamplecount\tunit\tscale\treference')

# A folder for the list or table.
expect 1 "curvoro-batch: standard input: cannot read the list: Is a directory" "" "$build/curvoro-batch" < folder
expect 1 "curvoro-batch: standard input: cannot read the list: Is a directory" "" "$build/curvoro-batch" --columns < folder
expect 1 "curvoro-batch: standard input: cannot read the list: Is a directory: no shard written" "" \
  "$build/curvoro-batch" --shards 2 < folder
[ ! -e shard.000 ] || fault "shards written from a folder"
expect 1 "curvoro-ranges: standard input: cannot read the list: Is a directory" "" "$build/curvoro-ranges" < folder
expect 1 "curvoro-learn: folder: cannot read the list: Is a directory" "" "$build/curvoro-learn" --by tone folder
expect 1 "curvoro-learn: -: cannot read the list: Is a directory" "" "$build/curvoro-learn" --by tone - < folder
printf 'dir\ttone\nrising/\t1\nfalling/\t2\n' > list.tsv
expect 1 "curvoro-learn: folder: cannot read the targets: Is a directory" "" \
  "$build/curvoro-learn" --predict folder list.tsv
expect 1 "curvoro-report: folder: cannot read the table: Is a directory" "" "$build/curvoro-report" -o page.html folder
[ ! -e page.html ] || fault "a page from a folder"
expect 1 "curvoro-samples: folder: cannot read the table: Is a directory" "" "$build/curvoro-samples" folder
expect 1 "curvoro-plot: folder: cannot read the table: Is a directory" "" "$build/curvoro-plot" -t folder -o fit.svg rising/
[ ! -e fit.svg ] || fault "a picture labelled from a folder"

# A line too long, after a directory that is fitted.
{ printf 'rising/\n'; head -c 1048577 /dev/zero | tr '\0' x; printf '\nfalling/\n'; } > long.txt
expect 1 "curvoro-batch: standard input: line 2 is longer than 1048576 bytes" \
  "$header"$'\n'"$("$build/curvoro-batch" rising/ | tail -n +2)" "$build/curvoro-batch" < long.txt

# A row wider than its header.
printf 'dir\ttone\nrising/\t1\nfalling/\t2\tx\n' > wide.tsv
expect 1 "curvoro-learn: wide.tsv: line 3 has more fields than the header" "" "$build/curvoro-learn" --by tone wide.tsv
"$build/curvoro-batch" rising/ falling/ > fits.tsv
{ cat fits.tsv; printf 'falling/\tok\t1\t2\t3\t4\t5\t6\t7\t8\t9\t\t1\t\tx\n'; } > widefits.tsv
expect 1 "curvoro-report: widefits.tsv: line 4 has more fields than the header" "" \
  "$build/curvoro-report" -o page.html widefits.tsv
expect 1 "curvoro-samples: widefits.tsv: line 4 has more fields than the header" "" "$build/curvoro-samples" widefits.tsv
expect 1 "curvoro-plot: wide.tsv: line 3 has more fields than the header" "" \
  "$build/curvoro-plot" -t wide.tsv -o fit.svg rising/

# Written on Windows: the same list.
printf '\xef\xbb\xbfrising/\r\nfalling/\r\n\r\n' > windows.txt
expect 0 "" "$(cat fits.tsv)" "$build/curvoro-batch" < windows.txt
expect 0 "" "" "$build/curvoro-ranges" --slope=-300:300 --offset=-20:20 --rate=1:80 < windows.txt
[ "$(head -1 falling/config)" = "-300 300" ] || fault "curvoro-ranges: the last of a list written on Windows was not set"
printf '\xef\xbb\xbfdir\tlabel\r\nrising/\tm\xc4\x81\r\n\r\n' > labels.tsv
expect 0 "" "" "$build/curvoro-plot" -t labels.tsv rising/
grep -q ">mā<" rising/fit.svg || fault "curvoro-plot: the label of a table written on Windows is not drawn"
printf '\xef\xbb\xbfdir\ttone\r\nrising/\t1\r\nfalling/\t2\r\n\r\n' > windows.tsv
"$build/curvoro-learn" --by tone list.tsv > targets.tsv 2> /dev/null
"$build/curvoro-learn" --by tone windows.tsv > windowstargets.tsv 2> /dev/null
cmp -s targets.tsv windowstargets.tsv || fault "curvoro-learn: a list written on Windows learns other targets"

[ "$failures" -eq 0 ] || { echo "$failures faults"; exit 1; }
echo "readfaults: every program reads its lists and tables by the one reader"
