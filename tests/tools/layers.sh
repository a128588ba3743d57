#!/bin/bash
# layers.sh SRC LAYERS DOC [FOLDER...]
# Holds the sources to the layers that src/CMakeLists.txt declares (LAYERS,
# one line per layer, "folder:uses[:exact]", written by the build): every
# folder of SRC is a layer and every layer a folder; a source includes only
# its own folder's headers, those of the layers it uses and the headers at
# the top of SRC; every use declared is included by some file of the layer
# itself (what a used layer's headers bring along does not count); every
# source of an exact layer includes numbers.hpp; every .cpp is built. DOC's
# table of uses (usestable.sh) has one row per layer listing exactly its
# declared uses, and no other row but FOLDER..., the rows another check
# holds (the Python module's, beside SRC).
set -euo pipefail
here=$(dirname "$(realpath "$0")")
src=$(realpath "$1")
layers=$(realpath "$2")
doc=$(realpath "$3")
shift 3
others=" $* "
docname=$(realpath --relative-to="$src/.." "$doc")
cd "$src"

failures=0
fail() {
  echo "$1"
  failures=$((failures + 1))
}

# The words of $2 that are not words of $1, each on a line.
missing() {
  comm -13 <(printf '%s\n' $1 | sort -u) <(printf '%s\n' $2 | sort -u) | grep . || true
}

declare -A uses exact included
order=()
while IFS=: read -r folder used flag; do
  [ -n "$folder" ] || continue
  uses[$folder]=" $used "
  included[$folder]=" "
  order+=("$folder")
  [ "${flag:-}" = exact ] && exact[$folder]=1
done < "$layers"

for dir in */; do
  folder=${dir%/}
  [ -n "${uses[$folder]+set}" ] || fail "src/$folder/ is not a layer of src/CMakeLists.txt"
done
for folder in "${order[@]}"; do
  [ -d "$folder" ] || fail "src/CMakeLists.txt declares the layer $folder, which has no folder in src/"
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
      *" $to "*) included[$folder]+="$to " ;;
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

# A use no file of the layer includes is a use the layer does not have.
for folder in "${order[@]}"; do
  for to in $(missing "${included[$folder]}" "${uses[$folder]}"); do
    fail "src/CMakeLists.txt: $folder uses $to, but no file of $folder/ includes it"
  done
done

# The page a newcomer reads says what the build declares.
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
table=$("$here/usestable.sh" "$doc" "$docname" 2>"$errors") || true
while IFS= read -r message; do
  fail "$message"
done < "$errors"
declare -A written
while IFS=: read -r folder used; do
  [ -n "$folder" ] || continue
  if [ -n "${written[$folder]+set}" ]; then
    fail "$docname: two rows for $folder/"
    continue
  fi
  written[$folder]=" $used "
  if [ -z "${uses[$folder]+set}" ]; then
    case $others in
      *" $folder "*) ;;
      *) fail "$docname: the row of $folder/ is no layer of src/CMakeLists.txt" ;;
    esac
    continue
  fi
  for to in $(missing "${uses[$folder]}" "$used"); do
    fail "$docname: $folder/ uses $to, which src/CMakeLists.txt does not declare"
  done
  for to in $(missing "$used" "${uses[$folder]}"); do
    fail "$docname: $folder/ does not say it uses $to, which src/CMakeLists.txt declares"
  done
done <<< "$table"
for folder in "${order[@]}"; do
  [ -n "${written[$folder]+set}" ] || fail "$docname: no row for $folder/, a layer of src/CMakeLists.txt"
done

if [ "$failures" -gt 0 ]; then
  echo "$failures faults against the layers"
  exit 1
fi
echo "layers: every include follows them, every use is needed and $docname says so"
