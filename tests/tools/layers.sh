#!/bin/bash
# layers.sh SRC LAYERS
# Holds the sources to the layers that src/CMakeLists.txt declares (LAYERS,
# one line per layer, "folder:uses[:exact]", written by the build): every
# folder of SRC is a layer; a source includes only its own folder's
# headers, those of the layers it uses and the headers at the top of SRC;
# every source of an exact layer includes numbers.hpp; every .cpp is built.
set -euo pipefail
src=$1
layers=$(realpath "$2")
cd "$src"

failures=0
fail() {
  echo "$1"
  failures=$((failures + 1))
}

declare -A uses exact
while IFS=: read -r folder used flag; do
  [ -n "$folder" ] || continue
  uses[$folder]=" $used "
  [ "${flag:-}" = exact ] && exact[$folder]=1
done < "$layers"

for dir in */; do
  folder=${dir%/}
  [ -n "${uses[$folder]+set}" ] || fail "src/$folder/ is not a layer of src/CMakeLists.txt"
done

while IFS= read -r file; do
  folder=${file%%/*}
  if [ "$folder" = "$file" ]; then
    # The headers at the top are for every layer, and use none.
    if grep -n '^#include "' "$file" >/dev/null; then
      fail "src/$file: a header at the top of src/ includes a layer"
    fi
    continue
  fi
  while IFS=: read -r line header; do
    case $header in
      */*) to=${header%%/*} ;;
      *)
        [ -f "$header" ] || fail "src/$file:$line: includes \"$header\", which is not a header at the top of src/"
        continue
        ;;
    esac
    [ "$to" = "$folder" ] && continue
    case ${uses[$folder]:-} in
      *" $to "*) ;;
      *)
        used=$(echo ${uses[$folder]:-})
        fail "src/$file:$line: includes $header, but $folder uses only ${used:-its own headers}"
        ;;
    esac
  done < <(grep -n '^#include "' "$file" | sed 's/^\([0-9]*\):#include "\([^"]*\)".*/\1:\2/')
  case $file in
    *.cpp | *.inc)
      # A kernel built once per instruction set includes it through its body.
      bodies=$(sed -n 's/^#include "\(.*\.inc\)"$/\1/p' "$file")
      if [ -n "${exact[$folder]+set}" ] && ! grep -q '^#include "numbers.hpp"' "$file" $bodies; then
        fail "src/$file: the arithmetic of $folder is exact, but it does not include numbers.hpp"
      fi
      ;;
  esac
  case $file in
    *.cpp) grep -q "$file" CMakeLists.txt || fail "src/$file is not built: not in src/CMakeLists.txt" ;;
  esac
done < <(find . -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.inc' \) | sed 's|^\./||' | sort)

if [ "$failures" -gt 0 ]; then
  echo "$failures faults against the layers"
  exit 1
fi
echo "layers: every include follows them"
