#!/bin/sh
# installcheck.sh BUILD EXAMPLES
# Installs the build into a fresh prefix and checks that the programs, the
# manual pages and the licence are where users look for them, and that the
# installed program fits an example.
set -eu
build=$1
examples=$2
prefix=$(mktemp -d /tmp/curvoro-install-XXXXXX)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
for program in curvoro curvoro-batch curvoro-plot curvoro-report curvoro-ranges curvoro-extract curvoro-resynthesize curvoro-learn; do
  [ -x "$prefix/bin/$program" ] || { echo "bin/$program is not installed"; exit 1; }
done
for page in curvoro curvoro-batch curvoro-plot curvoro-report curvoro-ranges curvoro-extract curvoro-resynthesize curvoro-learn; do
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
