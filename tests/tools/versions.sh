#!/bin/sh
# versions.sh BUILD SOURCE VERSION
# Every tool's --version names the project's one version (CMake's
# project()), and so do CITATION.cff and the newest numbered section of
# CHANGELOG.md.
set -eu
build=$1
source=$2
version=$3

for program in curvoro-batch curvoro-plot curvoro-report curvoro-ranges curvoro-samples curvoro-learn; do
  said=$("$build/$program" --version)
  [ "$said" = "$program $version" ] || { echo "$program --version says '$said', not '$program $version'"; exit 1; }
done
cited=$(sed -n 's/^version: *//p' "$source/CITATION.cff")
[ "$cited" = "$version" ] || { echo "CITATION.cff names version '$cited', not '$version'"; exit 1; }
logged=$(sed -n 's/^## \([0-9][0-9.]*\).*/\1/p' "$source/CHANGELOG.md" | head -n 1)
[ "$logged" = "$version" ] || { echo "CHANGELOG.md's newest version is '$logged', not '$version'"; exit 1; }
echo "versions: $version everywhere"
