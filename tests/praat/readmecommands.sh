#!/bin/bash
# readmecommands.sh BUILD SOURCE
# The README's corpus commands, taken from its text and run as printed
# after an install, in a folder that holds a corpus of two synthesized
# recordings with their TextGrids (one in a subfolder); then the README's
# line that links the plugin, with the install's prefix for /usr/local and
# a home folder of the test's own, after which Praat's menus hold the
# plugin's commands.
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
. "$(dirname "$0")/../support/needs.sh"
needs "praat, espeak-ng" praat espeak-ng
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/curvoro-readme-XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
cmake --install "$build" --prefix "$work/prefix" > /dev/null
export PATH="$work/prefix/bin:$PATH"
fault() {
  echo "$*"
  exit 1
}

commands=$(sed -n '/^    curvoro-extract corpus runs$/,/^$/p' "$source/README.md" | sed 's/^    //')
[ "$(printf '%s\n' "$commands" | grep -c .)" -eq 3 ] || fault "the README's corpus commands: $commands"
link=$(sed -n 's|^    \(ln -s /usr/local/share/curvoro/praat/plugin_curvoro .*\)$|\1|p' "$source/README.md")
[ -n "$link" ] || fault "the README does not link the plugin"

mkdir -p project/corpus/speaker2
espeak-ng -v cmn -g 8 -w project/corpus/妈妈.wav "妈妈骂马"
espeak-ng -v en -g 8 -w project/corpus/speaker2/away.wav "we were away a year ago"
printf '%s\t%s\tsyllable\t%s\n' "$work/project/corpus/妈妈.wav" "$work/project/corpus/妈妈.TextGrid" "妈 妈 骂 马" \
  "$work/project/corpus/speaker2/away.wav" "$work/project/corpus/speaker2/away.TextGrid" "we were a way a year a go" > grids.txt
praat --run "$here/makegrids.praat" "$work/grids.txt"

(cd project && bash -e -c "$commands") || fault "the README's corpus commands failed"
cd project
rows=$(($(wc -l < runs/runs.tsv) - 1))
[ "$rows" -ge 8 ] && [ "$(wc -l < fits.tsv)" -eq $((rows + 1)) ] || fault "$rows runs, $(wc -l < fits.tsv) lines of fits"
[ "$(tail -n +2 fits.tsv | cut -f 2 | sort -u)" = ok ] || fault "a fit failed: $(cut -f 1,2 fits.tsv)"
for name in 妈妈 speaker2/away; do
  [ -s "resynthesis/$name.fit.wav" ] && [ -s "resynthesis/$name.fit.PitchTier" ] || fault "no resynthesis of $name"
done
cd ..

export HOME=$work/home
mkdir -p "$HOME/.praat-dir"
eval "${link//\/usr\/local/$work/prefix}"
[ -f "$HOME/.praat-dir/plugin_curvoro/setup.praat" ] || fault "the README's link: $link"
# A script may not call a menu command that runs a script, and Praat says
# so naming the plugin's script; a command that is not there would be "not
# available".
printf 'do ("Extract curvoro runs from a folder...")\n' > menu.praat
praat --run menu.praat > menu.txt 2>&1 || true
grep -q "cannot directly call a menu command that calls another script" menu.txt ||
  fault "the linked plugin is not in Praat's menus: $(cat menu.txt)"
