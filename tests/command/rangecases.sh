#!/bin/bash
# rangecases.sh BUILD CASES
# The one range syntax in every program that takes a range, as installed:
# each case of CASES (rangecases.tsv, the parser's own table) given to
# --slope, --offset and --rate of curvoro-extract (its shell parser),
# curvoro-ranges and curvoro-learn, then --help: a range taken ends in the
# help (status 0), a range refused in the one message (status 2).
# curvoro-learn searches in float within the search's limit, so the cases
# beyond them are curvoro-ranges' and curvoro-extract's alone.
set -euo pipefail
build=$(cd "$1" && pwd)
cases=$(realpath "$2")
work=$(mktemp -d /tmp/curvoro-ranges-XXXXXX)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" > /dev/null
bin=$work/prefix/bin
failures=0
check() {
  local program=$1 option=$2 text=$3 taken=$4 status=0 err
  err=$("$bin/$program" "$option=$text" --help 2>&1 > /dev/null) || status=$?
  if [ -n "$taken" ]; then
    [ "$status" -eq 0 ] && [ -z "$err" ] && return 0
    echo "$program $option='$text': status $status, not 0: $err"
  else
    local want="$program: $option needs MIN:MAX, two numbers with MIN below MAX, not '$text'"
    [ "$status" -eq 2 ] && [ "${err%%$'\n'*}" = "$want" ] && return 0
    echo "$program $option='$text': status $status: '${err%%$'\n'*}', not '$want'"
  fi
  failures=$((failures + 1))
}
count=0
while IFS=$'\t' read -r name text min max; do
  case $name in '#'* | '') continue ;; esac
  count=$((count + 1))
  for option in --slope --offset --rate; do
    check curvoro-extract "$option" "$text" "$min"
    check curvoro-ranges "$option" "$text" "$min"
    case $name in Large | Subnormal) ;; *) check curvoro-learn "$option" "$text" "$min" ;; esac
  done
done < "$cases"
# The option and its range as two words name the option all the same.
for program in curvoro-extract curvoro-ranges curvoro-learn; do
  status=0
  err=$("$bin/$program" --rate 150:1 --help 2>&1 > /dev/null) || status=$?
  want="$program: --rate needs MIN:MAX, two numbers with MIN below MAX, not '150:1'"
  [ "$status" -eq 2 ] && [ "${err%%$'\n'*}" = "$want" ] ||
    { echo "$program --rate 150:1: status $status: '${err%%$'\n'*}'"; failures=$((failures + 1)); }
done
[ "$count" -gt 30 ] || { echo "only $count cases in $cases"; exit 1; }
[ "$failures" -eq 0 ] || { echo "$failures refusals differ"; exit 1; }
echo "ranges: $count cases alike in curvoro-extract, curvoro-ranges and curvoro-learn"
