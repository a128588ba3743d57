#!/bin/bash
# layercases.sh LAYERS PYTHONLAYERS
# The two layer checks (tests/tools/layers.sh, python/tests/layers.sh) on a
# scratch tree of three layers and a module beside them, once as declared
# and once per case below with one thing made wrong: each case gives the
# check's status and one line its output must hold, and nothing may go to
# standard error.
set -euo pipefail
layers=$(realpath "$1")
pythonlayers=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# a/ is exact; b/ uses a/ through its header; c/ uses b/ and a/; the module
# uses b/.
maketree() {
  rm -rf "$1"
  mkdir -p "$1/src/a" "$1/src/b" "$1/src/c" "$1/docs" "$1/python"
  cd "$1"
  printf 'add_library(a a/a.cpp)\nadd_library(b b/b.cpp)\nadd_library(c c/c.cpp)\n' > src/CMakeLists.txt
  printf '#pragma once\n' > src/numbers.hpp
  printf '#pragma once\n' > src/a/a.hpp
  printf '#include "a/a.hpp"\n#include "numbers.hpp"\n' > src/a/a.cpp
  printf '#pragma once\n#include "a/a.hpp"\n' > src/b/b.hpp
  printf '#include "b/b.hpp"\n' > src/b/b.cpp
  printf '#include "b/b.hpp"\n#include "a/a.hpp"\n' > src/c/c.cpp
  printf 'a::exact\nb:a\nc:b a\n' > layers.txt
  printf '#pragma once\n' > python/module.hpp
  printf '#include "module.hpp"\n#include "b/b.hpp"\n' > python/module.cpp
  printf 'b\n' > pythonuses
  cat > docs/architecture.md << 'PAGE'
# Layers

| folder | what it holds | uses |
| --- | --- | --- |
| `a/` | the bottom | nothing |
| `b/` | the middle, over `a/` | a |
| `c/` | the top | b, a |
| `python/` (beside `src/`) | the module | b |

The end.
PAGE
}

# name :: check :: status :: the change, run in the tree :: a line of the output
cases=$(cat << 'CASES'
as declared :: src :: 0 :: true :: layers: every include follows them, every use is needed and docs/architecture.md says so
an include no use declares :: src :: 1 :: echo '#include "c/c.hpp"' >> src/b/b.cpp :: src/b/b.cpp:2: includes c/c.hpp, but b uses only a
an include in a layer that uses nothing :: src :: 1 :: echo '#include "b/b.hpp"' >> src/a/a.hpp :: src/a/a.hpp:2: includes b/b.hpp, but a uses only its own headers
a use only a used layer's header includes :: src :: 1 :: sed -i '/a\/a.hpp/d' src/c/c.cpp :: src/CMakeLists.txt: c uses a, but no file of c/ includes it
a use declared that nothing includes :: src :: 1 :: sed -i 's/^b:a$/b:a c/' layers.txt; sed -i 's/| a |$/| a, c |/' docs/architecture.md :: src/CMakeLists.txt: b uses c, but no file of b/ includes it
a use the page lists and the build does not :: src :: 1 :: sed -i 's/^c:b a$/c:b/; /a\/a.hpp/d' layers.txt src/c/c.cpp :: docs/architecture.md: c/ uses a, which src/CMakeLists.txt does not declare
a use the build declares and the page does not list :: src :: 1 :: sed -i 's/| b, a |$/| b |/' docs/architecture.md :: docs/architecture.md: c/ does not say it uses a, which src/CMakeLists.txt declares
a layer without a row :: src :: 1 :: sed -i '/^| `b\/`/d' docs/architecture.md :: docs/architecture.md: no row for b/, a layer of src/CMakeLists.txt
a row of no layer :: src :: 1 :: sed -i 's/^| `c\/`.*/&\n| `d\/` | gone | a |/' docs/architecture.md :: docs/architecture.md: the row of d/ is no layer of src/CMakeLists.txt
two rows for one layer :: src :: 1 :: sed -i 's/^| `c\/`.*/&\n&/' docs/architecture.md :: docs/architecture.md: two rows for c/
uses written as prose :: src :: 1 :: sed -i 's/| b, a |$/| b (its header), a |/' docs/architecture.md :: docs/architecture.md: the uses of c/ are not layer names between commas: "b (its header), a"
uses left empty :: src :: 1 :: sed -i 's/| nothing |$/|  |/' docs/architecture.md :: docs/architecture.md: the uses of a/ are empty: "nothing" says none
a row without its folder :: src :: 1 :: sed -i 's/^| `c\/`/| c/' docs/architecture.md :: docs/architecture.md: no folder as `name/` in the row: | c | the top | b, a |
a page without the table :: src :: 1 :: sed -i 's/^| folder |/| name |/' docs/architecture.md :: docs/architecture.md: no table of uses (a header row "| folder | ... | uses |")
a folder that is no layer :: src :: 1 :: mkdir src/d; touch src/d/d.hpp :: src/d/ is not a layer of src/CMakeLists.txt
a layer without a folder :: src :: 1 :: rm -r src/c; sed -i '/c.cpp/d' src/CMakeLists.txt :: src/CMakeLists.txt declares the layer c, which has no folder in src/
an exact source without numbers.hpp :: src :: 1 :: sed -i '/numbers.hpp/d' src/a/a.cpp :: src/a/a.cpp: the arithmetic of a is exact, but it does not include numbers.hpp
a source that is not built :: src :: 1 :: touch src/c/extra.cpp :: src/c/extra.cpp is not built: not in src/CMakeLists.txt
a header at the top that includes a layer :: src :: 1 :: echo '#include "a/a.hpp"' >> src/numbers.hpp :: src/numbers.hpp: a header at the top of src/ includes a layer
an include of no header at the top :: src :: 1 :: echo '#include "gone.hpp"' >> src/c/c.cpp :: src/c/c.cpp:3: includes "gone.hpp", which is not a header at the top of src/
the module as declared :: python :: 0 :: true :: python: every include follows the layers, every one is needed and docs/architecture.md says so
a module include no use declares :: python :: 1 :: echo '#include "c/c.hpp"' >> python/module.cpp :: python/module.cpp:3: includes c/c.hpp, but the module uses only b
a module use that nothing includes :: python :: 1 :: echo 'b a' > pythonuses; sed -i 's/| b |$/| b, a |/' docs/architecture.md :: python/CMakeLists.txt: the module uses a, but no file of python/ includes it
a module use the page lists and the build does not :: python :: 1 :: sed -i 's/| b |$/| b, a |/' docs/architecture.md :: docs/architecture.md: python/ uses a, which python/CMakeLists.txt does not declare
a module use the page does not list :: python :: 1 :: echo 'b a' > pythonuses; echo '#include "a/a.hpp"' >> python/module.cpp :: docs/architecture.md: python/ does not say it uses a, which python/CMakeLists.txt declares
the module without a row :: python :: 1 :: sed -i '/^| `python\/`/d' docs/architecture.md :: docs/architecture.md: no row for python/, the Python module
the module's uses as prose :: python :: 1 :: sed -i 's/| b |$/| b (the middle) |/' docs/architecture.md :: docs/architecture.md: the uses of python/ are not layer names between commas: "b (the middle)"
a module include of none of its own :: python :: 1 :: echo '#include "gone.hpp"' >> python/module.cpp :: python/module.cpp:3: includes "gone.hpp", which is not the module's own
CASES
)

failed=0
while IFS= read -r line; do
  IFS=$'\x1f' read -r name check status change expected <<< "${line// :: /$'\x1f'}"
  tree=$scratch/tree
  maketree "$tree"
  eval "$change"
  set +e
  case $check in
    src) "$layers" src layers.txt docs/architecture.md python > "$scratch/out" 2> "$scratch/err" ;;
    python) "$pythonlayers" python docs/architecture.md $(cat pythonuses) > "$scratch/out" 2> "$scratch/err" ;;
  esac
  got=$?
  set -e
  cd "$scratch"
  problems=""
  [ "$got" = "$status" ] || problems+=" status $got, not $status;"
  grep -Fxq -- "$expected" out || problems+=" no line '$expected';"
  [ ! -s err ] || problems+=" standard error not empty;"
  if [ -n "$problems" ]; then
    echo "FAIL $name:$problems"
    sed 's/^/    /' out err
    failed=$((failed + 1))
  fi
done <<< "$cases"
if [ "$failed" -gt 0 ]; then
  echo "$failed cases against the layer checks went otherwise"
  exit 1
fi
echo "layer checks: every case fails as it should, the declared tree passes"
