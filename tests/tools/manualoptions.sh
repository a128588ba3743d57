#!/bin/sh
# manualoptions.sh BUILD DOCS
# Every long option that a program's --help lists is in its manual page,
# so that the page never leaves out what the program offers.
set -eu
build=$1
docs=$2
status=0
for program in curvoro-batch curvoro-plot curvoro-report; do
  for option in $("$build/$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    # The page writes each hyphen as \-.
    escaped=$(printf '%s' "$option" | sed 's/-/\\\\-/g')
    grep -q -- "$escaped" "$docs/$program.1" || { echo "$program.1 does not list $option"; status=1; }
  done
done
exit $status
