#!/bin/sh
# installcheck.sh BUILD EXAMPLES [PYTHON PACKAGES]
# Installs the build into a fresh prefix and checks that the programs, the
# manual pages and the licence are where users look for them, and that the
# installed program fits an example. With a Python and the folder below the
# prefix where the Python package goes, the installed package must fit it
# too, to the program's bytes, imported with the PYTHONPATH that the
# install says to set for a prefix its Python does not search.
set -eu
build=$1
examples=$2
python=${3:-}
packages=${4:-}
prefix=$(mktemp -d /tmp/curvoro-install-XXXXXX)
trap 'rm -rf "$prefix" "$prefix.log"' EXIT

cmake --install "$build" --prefix "$prefix" > "$prefix.log"
for program in curvoro curvoro-batch curvoro-plot curvoro-report curvoro-ranges curvoro-extract curvoro-resynthesize curvoro-samples curvoro-learn; do
  [ -x "$prefix/bin/$program" ] || { echo "bin/$program is not installed"; exit 1; }
done
for page in curvoro curvoro-batch curvoro-plot curvoro-report curvoro-ranges curvoro-extract curvoro-resynthesize curvoro-samples curvoro-learn; do
  [ -f "$prefix/share/man/man1/$page.1" ] || { echo "share/man/man1/$page.1 is not installed"; exit 1; }
done

for file in LICENSE CHANGELOG.md CITATION.cff; do
  [ -f "$prefix/share/doc/curvoro/$file" ] || { echo "share/doc/curvoro/$file is not installed"; exit 1; }
done

mkdir "$prefix/run"
cp "$examples/rising/config" "$examples/rising/data" "$prefix/run/"
"$prefix/bin/curvoro" "$prefix/run/"
"$prefix/bin/curvoro-plot" "$prefix/run/"
[ -s "$prefix/run/output" ] && [ -s "$prefix/run/fit.svg" ] || { echo "the installed programs wrote nothing"; exit 1; }

if [ -n "$python" ]; then
  [ -f "$prefix/$packages/curvoro/__init__.py" ] || { echo "$packages/curvoro is not installed"; exit 1; }
  # What the install said of the package: where it went, and what to set.
  note="-- The Python package curvoro: $prefix/$packages/curvoro, where $python does not look by itself."
  grep -qxF -- "$note" "$prefix.log" || { echo "the install did not say where the package went:"; cat "$prefix.log"; exit 1; }
  told=$(sed -n 's/^     export PYTHONPATH=//p' "$prefix.log")
  [ "$told" = "$prefix/$packages" ] || { echo "the install said PYTHONPATH='$told', not $prefix/$packages"; exit 1; }
  (cd "$prefix" && PYTHONPATH="$told" "$python" -c '
import sys, curvoro
assert curvoro.__file__.startswith(sys.argv[1]), curvoro.__file__
assert curvoro.fit_run(sys.argv[2]).output_text() == open(sys.argv[2] + "/output").read()
' "$prefix/$packages" "$prefix/run") || { echo "the installed Python package does not fit as the program does"; exit 1; }
fi
