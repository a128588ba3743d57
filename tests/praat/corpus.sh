#!/bin/bash
# corpus.sh BUILD
# The Praat pipeline for a whole corpus, end to end, as installed: three
# utterances synthesized with espeak-ng in three languages, TextGrids with a
# syllable tier, a word tier and a point tier (one stored as UTF-16, one as
# UTF-8 with Chinese words and Latin letters with diacritics), a recording
# without a TextGrid; a user whose Praat writes text as "try ASCII, then
# UTF-16". curvoro-extract-folder.praat (two-pass pitch range, unvoiced
# frames filled) -> curvoro-batch --chain --columns -> curvoro-resynthesize
# -> curvoro-collect, from the installed plugin, whose commands must be in
# Praat's menus. Checked: the
# rows against the TextGrids' labelled intervals, UTF-8 everywhere, the
# PitchTiers and WAVs, and that Praat's pitch of each resynthesis follows
# the fitted curve within 3 % on at least 90 % of the voiced frames inside
# fitted intervals.
set -euo pipefail
build=$(cd "$1" && pwd)
. "$(dirname "$0")/../support/needs.sh"
needs "praat, espeak-ng" praat espeak-ng iconv
work=$(mktemp -d /tmp/curvoro-corpus-XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
cmake --install "$build" --prefix "$work/prefix" > /dev/null
mkdir -p prefs corpus
ln -s "$work/prefix/share/curvoro/praat/plugin_curvoro" prefs/plugin_curvoro
printf 'TextEncoding.outputEncoding: try ASCII, then UTF-16\n' > prefs/prefs5
praat() { command praat --pref-dir="$work/prefs" "$@"; }
utf8() {
  for file in "$@"; do
    iconv -f UTF-8 -t UTF-8 "$file" > /dev/null 2>&1 && ! grep -q -P '\x00' "$file" ||
      { echo "$file is not UTF-8"; exit 1; }
  done
}

espeak-ng -v cmn -g 8 -w corpus/mandarin.wav "妈妈骂马"
espeak-ng -v en+f3 -g 8 -w corpus/english.wav "we were away a year ago"
espeak-ng -v de -g 8 -w corpus/german.wav "wir waren ein jahr weg"
espeak-ng -v en -w corpus/alone.wav "alone"
cat > grids.praat <<'PRAAT'
form Grids
    sentence Folder
endform
procedure grid: .name$, .labels$, .words$
    sound = Read from file: folder$ + "/" + .name$ + ".wav"
    textgrid = To TextGrid (silences): 100, 0, -30, 0.05, 0.04, "", "s"
    Set tier name: 1, "syllable"
    Duplicate tier: 1, 2, "words"
    Insert point tier: 3, "marks"
    .labels$# = splitByWhitespace$# (.labels$)
    .words$# = splitByWhitespace$# (.words$)
    .n = Get number of intervals: 1
    .k = 0
    for .i to .n
        .l$ = Get label of interval: 1, .i
        if .l$ = "s"
            .k += 1
            .text$ = if .k <= size (.labels$#) then .labels$# [.k] else "x" + string$ (.k) fi
            Set interval text: 1, .i, .text$
            .w$ = if .k <= size (.words$#) then .words$# [.k] else "" fi
            Set interval text: 2, .i, .w$
        endif
    endfor
    Text writing preferences: "UTF-8"
    Save as text file: folder$ + "/" + .name$ + ".TextGrid"
    removeObject: sound, textgrid
endproc
@grid: "mandarin", "mā má mǎ mà", "妈 妈 骂 马"
@grid: "english", "wē wēre a wāy a yēar a gō", "we were away away a year ago ago"
@grid: "german", "wir wa ren ein jahr weg", "wir waren waren ein jahr weg"
PRAAT
praat --run grids.praat "$work/corpus"
iconv -f UTF-8 -t UTF-16 corpus/german.TextGrid > german16 && mv german16 corpus/german.TextGrid

# The labelled intervals of each TextGrid, as Praat reads them.
cat > labels.praat <<'PRAAT'
form Labels
    sentence Folder
endform
# The test's own list, in UTF-8 whatever the preferences hold by now.
Text writing preferences: "UTF-8"
for name from 1 to 3
    name$ = if name = 1 then "english" else if name = 2 then "german" else "mandarin" fi fi
    textgrid = Read from file: folder$ + "/corpus/" + name$ + ".TextGrid"
    n = Get number of intervals: 1
    for i to n
        label$ = Get label of interval: 1, i
        if label$ <> ""
            appendFileLine: folder$ + "/expected.tsv", name$, ".wav", tab$, i, tab$, label$
        endif
    endfor
    removeObject: textgrid
endfor
PRAAT
praat --run labels.praat "$work"

# The plugin's commands are in Praat's menus: a script may not call a menu
# command that runs a script, and Praat says so naming the plugin's script;
# a command that is not there would be "not available".
plugin=$work/prefix/share/curvoro/praat/plugin_curvoro
for command in "Extract curvoro runs from a folder..." "Extract curvoro runs from a sound..." \
  "Resynthesize with curvoro fits..." "Read curvoro fits table..."; do
  printf 'do ("%s")\n' "$command" > menu.praat
  praat --run menu.praat > menu.txt 2>&1 || true
  grep -q "cannot directly call a menu command that calls another script" menu.txt &&
    grep -q "$plugin/curvoro-" menu.txt || { echo "the plugin's command \"$command\" is not in Praat's menus:"; cat menu.txt; exit 1; }
done

# The pipeline as a user's script runs it, from the installed plugin, with
# the user's preference as it was at the start (the helpers above set their
# own, and Praat may have kept it).
printf 'TextEncoding.outputEncoding: try ASCII, then UTF-16\n' > prefs/prefs5
cat > pipeline.praat <<PRAAT
runScript: "$plugin/curvoro-extract-folder.praat", "$work/corpus", "syllable", "$work/runs", 0, 0, "Hertz", 1,
... -600, 600, -40, 40, 10, 80, 0
info\$ = info\$ ()
writeFile: "$work/extract.txt", info\$
runSystem_nocheck: "$build/curvoro-batch --chain --columns < $work/runs/runs.tsv > $work/fits.tsv"
runScript: "$plugin/curvoro-resynthesize.praat", "$work/corpus", "$work/fits.tsv", "$work/resynthesis"
runScript: "$plugin/curvoro-collect.praat", "$work/fits.tsv", "$work/table.tsv"
rows = Get number of rows
writeFile: "$work/rows.txt", rows
writeFile: "$work/user.txt", "来"
PRAAT
praat --run pipeline.praat
cat extract.txt
[ "$(head -c 2 user.txt | od -An -tx1 | tr -d ' ')" = feff ] || { echo "the user's text-writing preference was not restored"; exit 1; }
grep -q "skipped alone.wav: no TextGrid" extract.txt || { echo "the recording without a TextGrid was not named"; exit 1; }

# One row per labelled interval, in file and time order, with its label.
cut -f 2,3,4 runs/runs.tsv | tail -n +2 > got.tsv
diff -a expected.tsv got.tsv || { echo "the manifest's rows are not the TextGrids' labelled intervals"; exit 1; }
[ "$(head -n 1 runs/runs.tsv)" = "$(printf 'dir\tfile\tinterval\tlabel\tstart\tend\tunit\tscale\treference\tfloor\tceiling\twords')" ] ||
  { echo "the manifest's columns:"; head -n 1 runs/runs.tsv; exit 1; }
[ "$(awk -F '\t' 'NR > 1 && $7 == ""' runs/runs.tsv | wc -l)" -eq 0 ] || { echo "a word label is missing"; exit 1; }
grep -q "骂" runs/runs.tsv && grep -q "mǎ" runs/runs.tsv || { echo "labels were not kept as they stand"; exit 1; }
rows=$(($(wc -l < runs/runs.tsv) - 1))
[ "$(wc -l < fits.tsv)" -eq $((rows + 1)) ] && [ "$(cat rows.txt)" -eq "$rows" ] || { echo "the table's rows"; exit 1; }
utf8 runs/runs.tsv runs/skipped.tsv runs/settings.tsv runs/*/*/data runs/*/*/config fits.tsv table.tsv
# Filled frames: every frame of an interval is a record, some unvoiced.
grep -q " U " runs/*/*/data || { echo "no unvoiced frame was filled"; exit 1; }
[ "$(awk -F '\t' 'NR > 1 && $2 != "ok"' fits.tsv | wc -l)" -eq 0 ] || { echo "a fit failed"; exit 1; }

for name in english german mandarin; do
  [ -s "resynthesis/$name.fit.wav" ] && [ -s "resynthesis/$name.fit.PitchTier" ] || { echo "no resynthesis of $name"; exit 1; }
done

# How closely the resynthesis follows the fitted curve, frame by frame.
cat > measure.praat <<'PRAAT'
form Measure
    sentence Folder
    sentence Fits
    sentence Resynthesis
endform
fits = Read Table from tab-separated file: folder$ + "/" + fits$
rows = Get number of rows
inside = 0
close = 0
for name from 1 to 3
    name$ = if name = 1 then "english" else if name = 2 then "german" else "mandarin" fi fi
    sound = Read from file: folder$ + "/" + resynthesis$ + "/" + name$ + ".fit.wav"
    tier = Read from file: folder$ + "/" + resynthesis$ + "/" + name$ + ".fit.PitchTier"
    selectObject: sound
    pitch = To Pitch: 0, 50, 800
    frames = Get number of frames
    for frame to frames
        selectObject: pitch
        t = Get time from frame number: frame
        f = Get value in frame: frame, "Hertz"
        if f <> undefined
            for row to rows
                selectObject: fits
                file$ = Get value: row, "file"
                start = Get value: row, "start"
                end = Get value: row, "end"
                if file$ = name$ + ".wav" and t >= start and t < end
                    selectObject: tier
                    fit = Get value at time: t
                    inside += 1
                    if abs (f - fit) <= 0.03 * fit
                        close += 1
                    endif
                endif
            endfor
        endif
    endfor
    removeObject: sound, tier, pitch
endfor
writeFileLine: folder$ + "/measure.txt", close, " ", inside
PRAAT
measure() {
  praat --run measure.praat "$work" "$1" "$2"
  read -r close inside < measure.txt
  awk -v c="$close" -v n="$inside" -v what="$3" 'BEGIN {
    printf "%s: resynthesis within 3%% of the fit on %d of %d voiced frames (%.1f%%)\n", what, c, n, 100 * c / n
    exit !(n > 0 && c >= 0.9 * n) }' || { echo "the resynthesis does not follow the fitted curve"; exit 1; }
}
measure fits.tsv resynthesis "Hertz, unvoiced frames filled"

# One target per word, learnt over the corpus, and the predicted contours
# made audible: the resynthesis of the table of predicted curves follows
# the predicted curve.
"$work/prefix/bin/curvoro-learn" --by words --predictions predicted.tsv runs/runs.tsv > targets.tsv
[ "$(head -n 1 targets.tsv)" = "$(printf 'scope\twords\tslope\theight\trate\tsyllables\trmse\tunit\tscale')" ] ||
  { echo "the targets' columns:"; head -n 1 targets.tsv; exit 1; }
grep -q "^category	妈	" targets.tsv || { echo "no target for 妈"; cat targets.tsv; exit 1; }
[ "$(awk -F '\t' 'NR > 1' predicted.tsv | cut -f 1 | sort -u | wc -l)" -eq "$rows" ] ||
  { echo "the predictions do not cover every run"; exit 1; }
utf8 targets.tsv predicted.tsv
praat --run "$plugin/curvoro-resynthesize.praat" "$work/corpus" "$work/predicted.tsv" "$work/resynthesis-predicted" > /dev/null
for name in english german mandarin; do
  [ -s "resynthesis-predicted/$name.fit.wav" ] && [ -s "resynthesis-predicted/$name.fit.PitchTier" ] ||
    { echo "no resynthesis of $name's predicted curve"; exit 1; }
done
measure fits.tsv resynthesis-predicted "learnt targets per word, predicted"

# In semitones re 100 Hz, voiced frames only: the data hold tenths of
# semitones, the resynthesis is in Hz again.
cat > semitones.praat <<PRAAT
runScript: "$plugin/curvoro-extract-folder.praat", "$work/corpus", "syllable", "$work/runs-st", 0, 0,
... "semitones re 100 Hz", 0, -100, 100, -5, 5, 10, 80, 0
runSystem_nocheck: "$build/curvoro-batch --chain --columns < $work/runs-st/runs.tsv > $work/fits-st.tsv"
runScript: "$plugin/curvoro-resynthesize.praat", "$work/corpus", "$work/fits-st.tsv", "$work/resynthesis-st"
PRAAT
praat --run semitones.praat > /dev/null
! grep -q " U " runs-st/*/*/data || { echo "unvoiced frames without filling"; exit 1; }
awk 'FNR > 7 && ($5 < -240 || $5 > 360) { bad = 1 } END { exit bad }' runs-st/*/*/data ||
  { echo "the data are not in tenths of semitones re 100 Hz"; exit 1; }
measure fits-st.tsv resynthesis-st "semitones re 100 Hz"
