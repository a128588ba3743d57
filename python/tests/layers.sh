#!/bin/bash
# layers.sh PYTHONDIR DOC LAYER...
# The module is a layer above corpus/: its C++ sources include their own
# headers and those of the layers it links (LAYER..., as python/CMakeLists.txt
# names them), never a program's own layer such as batch/; every layer it
# links is included by one of its own files, and DOC's table of uses
# (tests/tools/usestable.sh) has a row for python/ listing exactly LAYER....
set -euo pipefail
usestable=$(dirname "$(realpath "$0")")/../../tests/tools/usestable.sh
doc=$(realpath "$2")
cd "$1"
docname=$(realpath --relative-to=.. "$doc")
shift 2
uses=" $* "
failures=0
fail() {
  echo "$1"
  failures=$((failures + 1))
}

# The words of $2 that are not words of $1, each on a line.
missing() {
  comm -13 <(printf '%s\n' $1 | sort -u) <(printf '%s\n' $2 | sort -u) | grep . || true
}

included=" "
for file in *.cpp *.hpp; do
  while IFS=: read -r line header; do
    case $header in
      */*)
        case $uses in
          *" ${header%%/*} "*) included+="${header%%/*} " ;;
          *) fail "python/$file:$line: includes $header, but the module uses only $(echo $uses)" ;;
        esac
        ;;
      *)
        [ -f "$header" ] || fail "python/$file:$line: includes \"$header\", which is not the module's own"
        ;;
    esac
  done < <(grep -n '^#include "' "$file" | sed 's/^\([0-9]*\):#include "\([^"]*\)".*/\1:\2/')
done
for to in $(missing "$included" "$uses"); do
  fail "python/CMakeLists.txt: the module uses $to, but no file of python/ includes it"
done

errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
table=$("$usestable" "$doc" "$docname" 2>"$errors") || true
row=$(grep '^python:' <<< "$table" || true)
if [ -z "$row" ]; then
  if grep -q ' python/ ' "$errors"; then
    fail "$(grep ' python/ ' "$errors")"
  else
    fail "$docname: no row for python/, the Python module"
  fi
elif [ "$(wc -l <<< "$row")" -gt 1 ]; then
  fail "$docname: two rows for python/"
else
  for to in $(missing "$uses" "${row#python:}"); do
    fail "$docname: python/ uses $to, which python/CMakeLists.txt does not declare"
  done
  for to in $(missing "${row#python:}" "$uses"); do
    fail "$docname: python/ does not say it uses $to, which python/CMakeLists.txt declares"
  done
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures faults against the layers"
  exit 1
fi
echo "python: every include follows the layers, every one is needed and $docname says so"
