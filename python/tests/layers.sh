#!/bin/bash
# layers.sh PYTHONDIR LAYER...
# The module is a layer above corpus/: its C++ sources include their own
# headers and those of the layers it links (LAYER..., as python/CMakeLists.txt
# names them), never a program's own layer such as batch/.
set -euo pipefail
cd "$1"
shift
uses=" $* "
failures=0
for file in *.cpp *.hpp; do
  while IFS=: read -r line header; do
    case $header in
      */*)
        case $uses in
          *" ${header%%/*} "*) ;;
          *) echo "python/$file:$line: includes $header, but the module uses only$uses"; failures=$((failures + 1)) ;;
        esac
        ;;
      *)
        [ -f "$header" ] || { echo "python/$file:$line: includes \"$header\", which is not the module's own"; failures=$((failures + 1)); }
        ;;
    esac
  done < <(grep -n '^#include "' "$file" | sed 's/^\([0-9]*\):#include "\([^"]*\)".*/\1:\2/')
done
if [ "$failures" -gt 0 ]; then
  echo "$failures faults against the layers"
  exit 1
fi
echo "python: every include follows the layers"
