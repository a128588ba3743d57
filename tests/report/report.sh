#!/bin/bash
# report.sh BUILD EXAMPLES
# curvoro-report end to end, in Debian's Chromium, headless: a plain table
# (the examples, odd names, a target at the edge of its grid, a flat
# contour, a directory gone since, a result file spoilt since, one fitted
# again since, a failed fit, one in semitones) and a chained table with
# list columns whose labels try to inject markup and script. A driver page
# frames each report, sorts, filters and chooses rows as a reader would,
# and hands back what it saw. Checked: the page refers to nothing outside
# itself, the default order is worst rmse first, the cells in their unit,
# sorting and filtering, the flags (a stale row counted with what refits
# it), escaping, and that every figure
# the page draws is byte for byte the SVG curvoro-plot writes for the same
# directory (or utterance). Then the command line's refusals.
set -euo pipefail
build=$(cd "$1" && pwd)
examples=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/headless.sh"
. "$here/../support/needs.sh"
chromium_program >/dev/null || skiporfail "chromium is not installed (Debian package chromium)"
needs python3 python3

work=$(mktemp -d /tmp/curvoro-report-XXXXXX)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
cd "$work"
report=$build/curvoro-report

# The plain table.
mkdir plain && cd plain
cp -r "$examples/rising" "$examples/falling" .
cp -r rising "odd <b>&\"q'"
cp -r falling "来 tā"
cp -r rising edge
# Slopes 0 to 60 reach up to 59 only: the rising contour wants about 180.
sed -i '1s/.*/0 60/' edge/config
mkdir flat
printf -- '-300 300\n-20 20\n10 80 0\n180 0 0\n' > flat/config
printf 'flat\n\n\n\n\n----\n5\n1 a V 0.00 180\n2 a V 0.01 180\n3 a V 0.02 180\n4 a V 0.03 180\n5 a V 0.04 180\n' > flat/data
# A slow approach to a target far beyond the samples: drawn clipped, with
# a marker of its value.
cp -r rising far
printf -- '-1500 1500\n-100 100\n1 30 0\n196 0 0\n' > far/config
# Frames left out where the voice breaks: times that are not evenly spaced.
mkdir gaps && cp falling/config gaps/
awk 'NR == 7 { print $1 - 10; next } NR < 18 || NR > 27' falling/data > gaps/data
# The rising contour in tenths of a semitone re 187.25 Hz, as the
# extraction writes semitones: drawn in st.
mkdir tenths
awk 'NR == 4 { print "unit: st scale: 10 reference: 187.25 Hz floor: 120 Hz ceiling: 400 Hz"; next }
  NR <= 7 { print; next } { printf "%s %s %s %s %.4f\n", $1, $2, $3, $4, 120 * log($5 / 187.25) / log(2) }' rising/data > tenths/data
printf -- '-1000 1000\n-100 100\n1 150 0\n%s 0 0\n' "$(awk 'NR == 8 { print $5 }' tenths/data)" > tenths/config
cp -r rising gone
cp -r falling broken
cp -r falling refit
"$build/curvoro-batch" rising/ falling/ "odd <b>&\"q'/" "来 tā/" edge/ flat/ far/ gaps/ tenths/ gone/ broken/ refit/ missing/ > fits.tsv || true
for dir in rising/ falling/ "odd <b>&\"q'/" "来 tā/" edge/ flat/ far/ gaps/ tenths/; do
  "$build/curvoro-plot" "$dir"
done
rm -rf gone
echo garbage > broken/output
# Fitted again on other ranges since the table: stale.
sed -i '1s/.*/-100 100/' refit/config
"$build/curvoro" refit/ > /dev/null
"$report" fits.tsv
[ -f fits.html ] || { echo "no fits.html beside the table"; exit 1; }
sed 's/report\.html/fits.html/' "$here/driver.html" > driver.html
dumpdom driver.html > plain.dom
# A table in semitones alone: its quantiles and histograms in st.
"$build/curvoro-batch" tenths/ > st.tsv
"$report" -o st.html st.tsv
sed 's/report\.html/st.html/' "$here/driver.html" > stdriver.html
dumpdom stdriver.html > st.dom
cd ..

# The chained table, with list columns.
mkdir chained && cd chained
awk 'BEGIN {
  srand(5);
  sizes[0] = 3; sizes[1] = 2;
  for (u = 0; u < 2; u++) {
    system("mkdir -p u" u);
    for (s = 0; s < sizes[u]; s++) {
      dir = "u" u "/s" s;
      system("mkdir " dir);
      base = 150 + 100 * rand(); trend = -300 + 600 * rand();
      printf "c\n\n\n%s\n\n----\n30\n", u == 1 ? "unit: st scale: 10 reference: 100 Hz" : "" > (dir "/data");
      for (i = 0; i < 30; i++)
        printf "%d a V %.2f %.2f\n", i + 1, s * 0.3 + i * 0.01, base + trend * i * 0.01 + (rand() - 0.5) * 2 > (dir "/data");
      close(dir "/data");
      printf "-300 300\n-20 20\n10 60 0\n%.2f 0 0\n", base > (dir "/config");
      close(dir "/config");
    }
  }
}'
{
  # A recording's name far too long for a caption, in two scripts.
  long="录音 $(printf 'trường %.0s' $(seq 1 30))"
  printf 'dir\tlabel\ttone\tfile\n'
  printf 'u0/s0/\t<img src=x onerror="window.injected=true">\tH\t%s\n' "$long"
  printf 'u0/s1/\t</script><script>window.injected=true</script>\tL\t%s\n' "$long"
  printf 'u0/s2/\tTā\tH\t%s\n' "$long"
  printf 'u1/s0/\ta&b "c" <!--\t@DATA@\tb.wav\n'
  printf 'u1/s1/\t妈 -->\t/*@SCRIPT@*/\tb.wav\n'
} > list.tsv
"$build/curvoro-batch" --chain --columns < list.tsv > fits.tsv
# The chained results as a directory's own, for curvoro-plot to draw under
# the same names, labelled from the table.
for dir in u0/s0 u0/s1 u0/s2 u1/s0 u1/s1; do
  mkdir -p "plotted/$dir"
  cp "$dir/chain-config" "plotted/$dir/config"
  cp "$dir/data" "plotted/$dir/data"
  cp "$dir/chain-output" "plotted/$dir/output"
done
(cd plotted &&
  "$build/curvoro-plot" -t ../fits.tsv -o ../u0.svg u0/s0/ u0/s1/ u0/s2/ &&
  "$build/curvoro-plot" -t ../fits.tsv -o ../u1.svg u1/s0/ u1/s1/ &&
  for dir in u0/s0/ u0/s1/ u0/s2/ u1/s0/ u1/s1/; do "$build/curvoro-plot" -t ../fits.tsv "$dir"; done)
"$report" -o page.html fits.tsv
sed 's/report\.html/page.html/' "$here/driver.html" > driver.html
dumpdom driver.html > chained.dom
cd ..

# A table with a tone column: 230 syllables of tone 1 (more than one
# figure draws), 20 of tone 2, 10 of tone 3 of which one failed, labelled
# "mā" typed two ways (composed; decomposed with a trailing blank).
mkdir tones && cd tones
awk 'BEGIN {
  srand(7);
  printf "dir\ttone\tlabel\n" > "list.tsv";
  for (i = 0; i < 260; i++) {
    tone = i < 230 ? 1 : i < 250 ? 2 : 3;
    dir = sprintf("t%03d", i);
    system("mkdir " dir);
    base = 150 + 40 * rand(); trend = tone == 1 ? 0 : tone == 2 ? 300 : -300;
    n = tone == 3 && i == 259 ? 2 : 12 + int(10 * rand());
    printf "c\n\n\n\n\n----\n%d\n", n > (dir "/data");
    for (k = 0; k < n; k++)
      printf "%d a V %.2f %.2f\n", k + 1, k * 0.01, base + trend * k * 0.01 + (rand() - 0.5) * 2 > (dir "/data");
    close(dir "/data");
    printf "-300 300\n-20 20\n10 60 0\n%.2f 0 0\n", base > (dir "/config");
    close(dir "/config");
    label = tone == 2 ? (i % 2 ? "m\xc4\x81" : "ma\xcc\x84 ") : "x" tone;
    printf "%s/\t%d\t%s\n", dir, tone, label > "list.tsv";
  }
}'
"$build/curvoro-batch" --columns < list.tsv > fits.tsv || true
"$report" -o page.html fits.tsv
sed 's/report\.html/page.html/' "$here/driver.html" > driver.html
dumpdom driver.html > tones.dom
cd ..

python3 - "$work" <<'PY'
import csv, html, json, math, re, struct, sys, pathlib, unicodedata
work = pathlib.Path(sys.argv[1])
failures = []
def check(ok, what):
    if not ok:
        failures.append(what)

def seen(dom):
    text = dom.read_text(encoding="utf-8")
    found = re.search(r'<pre id="result">(.*?)</pre>', text, re.S)
    if not found or not found.group(1):
        sys.exit(f"{dom}: the driver wrote nothing")
    result = json.loads(html.unescape(found.group(1)))
    if "error" in result:
        sys.exit(f"{dom}: the driver failed: {result['error']}")
    return result

def table(path):
    with open(path, encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f, delimiter="\t", quoting=csv.QUOTE_NONE))
    return rows[0], rows[1:]

def quiet(dom, result):
    console = dom.with_suffix(".console").read_text(encoding="utf-8") if dom.with_suffix(".console").exists() else None
    check(console == "", f"{dom.name}: console messages: {console!r}")
    check(result["resources"] == [], f"{dom.name}: the report fetched {result['resources']}")

def selfcontained(page):
    text = page.read_text(encoding="utf-8")
    # The embedded data is inert JSON: whatever text of the user's it holds
    # must never end its element or open markup.
    data = re.search(r'<script type="application/json" id="data">(.*?)</script>', text, re.S)
    check(data is not None and "<" not in data.group(1), f"{page.name}: markup in the data")
    text = text.replace(data.group(1), "") if data else text
    for pattern in [r'\b(?:src|href|action|poster|srcset|background)\s*=', r'<link\b', r'@import', r'url\((?!#)',
                    r'\bfetch\(', r'XMLHttpRequest', r'\bimport\(', r'<base\b', r'//[a-z0-9.-]+\.[a-z]{2,}/(?!2000/svg)']:
        for hit in re.finditer(pattern, text, re.I):
            check(False, f"{page.name} refers outside itself: {text[max(0, hit.start() - 40):hit.end() + 40]!r}")
    check(set(re.findall(r'https?://[^\s"\'<>]*', text)) <= {"http://www.w3.org/2000/svg"}, f"{page.name}: an address")

def plotted(path):
    text = path.read_text(encoding="utf-8")
    return text[text.index("<svg"):]

def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]

# The row table as the page shows it: values stored as the unit times its
# scale in the unit (inunit: the float's quotient, rounded to a float),
# each column named with the unit its rows share, or each cell with its own.
SCALED = {"slope", "height", "level", "velocity", "acceleration", "rmse",
          "startlevel", "startvelocity", "startacceleration", "jump", "chainrmse"}
def columnunit(name, unit):
    if unit == "" or not (name in SCALED or name == "rate"):
        return ""
    if name == "rate":
        return "1/s"
    if name in ("slope", "velocity", "startvelocity"):
        return unit + "/s"
    if name in ("acceleration", "startacceleration"):
        return unit + "/s\u00b2"
    return unit
def sharedunits(header, rows):
    unit = header.index("unit")
    shared = []
    for c, name in enumerate(header):
        units = {columnunit(name, r[unit]) for r in rows if r[c] != ""}
        shared.append(None if len(units) > 1 else units.pop() if units else "")
    return shared
def shownheader(header, rows):
    return [name if u == "" else name + (" (each row's unit)" if u is None else f" ({u})")
            for name, u in zip(header, sharedunits(header, rows))] + ["report"]
def inunit(header, row, c):
    text = row[c]
    scale = row[header.index("scale")]
    if header[c] not in SCALED or scale in ("", "1") or text == "" or not math.isfinite(float(text)):
        return text
    return "%.6f" % f32(f32(float(text)) / float(scale))
def showncells(header, rows, row):
    shared = sharedunits(header, rows)
    unit = row[header.index("unit")]
    cells = []
    for c, name in enumerate(header):
        text = inunit(header, row, c)
        if shared[c] is None and text != "" and columnunit(name, unit) != "":
            text += " " + columnunit(name, unit)
        cells.append(text)
    return cells

def default_order(header, rows):
    rmse = header.index("rmse")
    ok = [i for i, r in enumerate(rows) if r[rmse] != ""]
    ok.sort(key=lambda i: -float(inunit(header, rows[i], rmse)))
    return ok + [i for i, r in enumerate(rows) if r[rmse] == ""]

# The plain table.
plain = work / "plain"
header, rows = table(plain / "fits.tsv")
result = seen(plain / "plain.dom")
quiet(plain / "driver.html", result)
selfcontained(plain / "fits.html")
dirs = [r[0] for r in rows]
check(result["header"] == shownheader(header, rows), f"header {result['header']}")
check(result["header"][2] == "slope (each row's unit)" and result["header"][4] == "rate (each row's unit)",
      f"a header of mixed units {result['header']}")
check(result["title"] == "curvoro report: fits.tsv", f"title {result['title']!r}")
check([r[0] for r in result["initial"]] == [dirs[i] for i in default_order(header, rows)],
      f"default order {[r[0] for r in result['initial']]}")
check([r[:len(header)] for r in result["initial"]] == [showncells(header, rows, rows[i]) for i in default_order(header, rows)],
      "cells in their unit")
tenthsrow = next(r for r in result["initial"] if r[0] == "tenths/")
check(tenthsrow[2].endswith(" st/s") and tenthsrow[7].endswith(" st/s\u00b2") and tenthsrow[9][-1].isdigit(),
      f"the semitone row's cells {tenthsrow}")
check(result["bydir"] == sorted(dirs), f"by dir {result['bydir']}")
check(result["bydirdown"] == sorted(dirs, reverse=True), f"by dir, descending {result['bydirdown']}")
count = header.index("samplecount")
bycount = sorted([i for i, r in enumerate(rows) if r[count]], key=lambda i: (int(rows[i][count]), i))
check(result["bycount"] == [dirs[i] for i in bycount] + [d for d, r in zip(dirs, rows) if not r[count]],
      f"by samplecount {result['bycount']}")
okdirs = [dirs[i] for i in bycount if rows[i][1] == "ok"]
check(result["okrows"] == okdirs, f"status ok {result['okrows']}")
check(result["shown"] == f"{len(okdirs)} of {len(rows)} rows", f"shown {result['shown']}")
check(result["found"] == ["来 tā/"], f"found {result['found']}")
flags = {r[0]: r[len(header)] for r in result["initial"]}
expected = {"edge/": "at grid edge: slope", "gone/": "directory is gone", "broken/": "result file is malformed",
            "refit/": "stale: refit/output holds another fit than the table's"}
for d in dirs:
    check(flags[d] == expected.get(d, ""), f"{d}: flag {flags[d]!r}")
edgerow = next(i for i, r in enumerate(result["initial"]) if r[0] == "edge/")
check(result["initialclasses"][edgerow][header.index("slope")] == "edge", "the edge row's slope is not marked")
chosen = {c[0]: c[1:] for c in result["chosen"]}
for d, r in zip(dirs, rows):
    if d in ("gone/", "broken/", "refit/"):
        check(chosen[d][0] == 0 and chosen[d][1] == d + ": " + expected[d], f"{d}: chosen {chosen[d]}")
    elif r[1] != "ok":
        check(chosen[d][1] == d + ": no fit: " + r[1], f"{d}: chosen {chosen[d]}")
    else:
        check(chosen[d][0] == int(r[count]), f"{d}: {chosen[d][0]} points")
for i, d in enumerate(dirs):
    svg = plain / d / "fit.svg"
    if d in ("gone/", "broken/", "refit/") or rows[i][1] != "ok":
        check(result["rowsvg"][i] is None, f"{d}: a figure without a fit")
    else:
        drawn = result["rowsvg"][i]
        check(drawn is not None and drawn[drawn.index("<svg"):] == plotted(svg), f"{d}: the page's figure is not curvoro-plot's")
    check(result["utterancesvg"][i] is None, f"{d}: an utterance in a plain table")
check("offscale" in plotted(plain / "far" / "fit.svg"), "no target beyond the frame was compared")
tenths = plotted(plain / "tenths" / "fit.svg")
check(">f0 (st re 187.2 Hz)<" in tenths and re.search(r"slope -?\d+\.\d\d st/s · height -?\d+\.\d\d st · rate \d+\.\d\d 1/s · RMSE \d\.\d{3} st", tenths),
      "the semitone figure does not name its unit")
check(">f0<" in plotted(plain / "rising" / "fit.svg"), "a figure without a unit is not f0")
statuses = dict((c[0], c[1]) for c in result["counts"])
check(statuses.get("rows") == str(len(rows)) and statuses.get("ok") == str(sum(r[1] == "ok" for r in rows)), f"counts {result['counts']}")
check(statuses.get("at grid edge") == "1", f"counts {result['counts']}")
check(statuses.get("stale") == "1" and statuses.get("unreadable") == "2", f"counts {result['counts']}")
check(result["stalenote"] == "stale: the files of 1 row hold another run's fit since the table; fit the table's "
      "list again to make it right: curvoro-batch < LIST > fits.tsv", f"stale note {result['stalenote']!r}")
check([h[0].split(" ")[0] for h in result["histograms"]] == ["rmse", "correlation", "slope", "height", "rate"], "histograms")
check(result["elements"] == 0 and result["scripts"] == 2 and not result["injected"], "plain: markup was injected")
check(result["histograms"][0][0].startswith("rmse (mixed units), "), f"histograms {result['histograms']}")
# The table holds tenths; the page shows semitones.
result = seen(plain / "st.dom")
header, strows = table(plain / "st.tsv")
check(result["header"][2:11] == ["slope (st/s)", "height (st)", "rate (1/s)", "level (st)", "velocity (st/s)",
                                 "acceleration (st/s\u00b2)", "rmse (st)", "correlation", "samplecount"],
      f"st header {result['header']}")
check(result["initial"][0][:len(header)] == showncells(header, strows, strows[0]), f"st cells {result['initial']}")
check(result["stalenote"] is None, "a stale note without a stale row")
quantiles = {r[0]: r[1:] for r in result["quantiles"]}
rmse = float(strows[0][header.index("rmse")]) / 10
check(quantiles.get("rmse (st)", [None])[0] == f"{rmse:.4f}" and "correlation" in quantiles, f"st quantiles {quantiles}, rmse {rmse}")
check([h[0] for h in result["histograms"]] == ["rmse (st), 1 fits", "correlation, 1 fits", "slope (st/s), 1 fits",
                                                "height (st), 1 fits", "rate (1/s), 1 fits"], f"st histograms {result['histograms']}")

# The chained table.
chained = work / "chained"
header, rows = table(chained / "fits.tsv")
result = seen(chained / "chained.dom")
quiet(chained / "driver.html", result)
selfcontained(chained / "page.html")
check(result["header"] == shownheader(header, rows) and header[-12:] == ["chain", "restart", "startlevel", "startvelocity", "startacceleration", "jump", "unit", "scale", "reference", "label", "tone", "file"], f"header {result['header']}")
cells = {r[0]: r for r in result["initial"]}
for r in rows:
    check(cells[r[0]][:len(header)] == showncells(header, rows, r), f"{r[0]}: cells {cells[r[0]]} against {r}")
check(result["found"] == ["u0/s2/"], f"found {result['found']}")
members = {"u0": 3, "u1": 2}
for c in result["chosen"]:
    check(c[3] == members[c[0][:2]], f"{c[0]}: {c[3]} syllables in its utterance")
for i, r in enumerate(rows):
    drawn = result["utterancesvg"][i]
    want = plotted(chained / (r[0][:2] + ".svg"))
    check(drawn is not None and drawn[drawn.index("<svg"):] == want, f"{r[0]}: the page's utterance is not curvoro-plot's")
    drawn = result["rowsvg"][i]
    check(drawn is not None and drawn[drawn.index("<svg"):] == plotted(chained / "plotted" / r[0] / "fit.svg"), f"{r[0]}: figure")
check(result["elements"] == 0 and result["scripts"] == 2 and not result["injected"], "chained: markup was injected")
# Captions and labels as drawn: all five syllables' figures, both
# utterances' (once per member), each caption and label measured.
check(result["measured"] == 5 * 2 + 3 * (1 + 3) + 2 * (1 + 2), f"measured {result['measured']}")
check("\u2026" in result["utterancesvg"][0] and "\u2026" in result["rowsvg"][0], "the long captions were not shortened")

# The per-category view of the tones.
tones = work / "tones"
header, rows = table(tones / "fits.tsv")
result = seen(tones / "tones.dom")
quiet(tones / "driver.html", result)
check("tone" in result["groupable"] and "label" in result["groupable"] and "status" in result["groupable"]
      and "slope" not in result["groupable"] and "dir" not in result["groupable"], f"groupable {result['groupable']}")
initial = result["categories"]["initial"]
check(initial["by"] == "tone", f"grouped first by {initial['by']}")
def quantile(ascending, q):
    h = (len(ascending) - 1) * q
    lo = int(h // 1)
    hi = min(lo + 1, len(ascending) - 1)
    return ascending[lo] + (h - lo) * (ascending[hi] - ascending[lo])
def expected(name):
    c = header.index(name)
    keys = {}
    for r in rows:
        keys.setdefault(unicodedata.normalize("NFC", r[c]).strip(), []).append(r)
    out = []
    for key in sorted(keys, key=lambda k: (float(k), k) if name == "tone" else k):
        members = keys[key]
        ok = [r for r in members if r[1] == "ok"]
        stats = {}
        for m in ["slope", "height", "rate", "rmse"]:
            values = sorted(float(r[header.index(m)]) for r in ok)
            stats[m] = {"n": len(values), "q1": quantile(values, 0.25), "median": quantile(values, 0.5), "q3": quantile(values, 0.75)}
        out.append([key, len(members), len(ok), stats])
    return out
check(result["stats"]["tone"] == expected("tone"), f"tone stats {result['stats']['tone']} against {expected('tone')}")
check([s[:3] for s in result["stats"]["label"]] == [["m\u0101", 20, 20], ["x1", 230, 230], ["x3", 10, 9]],
      f"labels {[s[:3] for s in result['stats']['label']]}")
check([r[:3] for r in initial["table"]] == [["tone", "rows", "ok"], ["1", "230", "230"], ["2", "20", "20"], ["3", "10", "9"]],
      f"tone table {initial['table']}")
median = expected("tone")[1][3]["slope"]["median"]
check(initial["table"][2][4] == f"{median:.2f}", f"tone 2's median slope {initial['table'][2]} against {median}")
overlays = initial["overlays"]
check([o[0] for o in overlays] == ["1 (200 of 230)", "2 (20)", "3 (9)"], f"overlays {[o[0] for o in overlays]}")
check([o[1:4] for o in overlays] == [[200, 200, 1], [20, 20, 1], [9, 9, 1]], f"curves {[o[1:4] for o in overlays]}")
check(all(n == 21 for o in overlays for n in o[4]), "a curve not at 21 points")
check(result["categories"]["label"]["table"][1][:2] == ["m\u0101", "20"], f"by label {result['categories']['label']['table']}")
check(result["categories"]["status"]["note"] == "2 categories", f"by status {result['categories']['status']['note']}")
for name, r in (("plain", seen(plain / "plain.dom")), ("chained", seen(chained / "chained.dom")), ("tones", result)):
    for overflow in r["overflows"]:
        check(False, f"{name}: {overflow}")
    # The estimates are the fonts' own widths, not a wide margin.
    check(r["widest"] > 0.95, f"{name}: texts drawn at most {r['widest']} of their estimated width")
for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
PY

# The command line. Each refusal's first line, then its status.
fails() {
  local want=$1 status=0 err
  shift
  err=$("$report" "$@" 2>&1 >/dev/null) || status=$?
  [ "$status" -eq "$want" ] || { echo "curvoro-report $*: status $status, not $want: $err" >&2; return 1; }
  printf '%s' "${err%%$'\n'*}"
}
refused() {
  local want=$1 status=$2 got
  shift 2
  got=$(fails "$status" "$@") || exit 1
  [ "$got" = "$want" ] || { echo "curvoro-report $*: said '$got', not '$want'"; exit 1; }
}
printf 'name\tvalue\n' > other.tsv
refused "curvoro-report: not a curvoro-batch table" 1 other.tsv
: > empty.tsv
refused "curvoro-report: not a curvoro-batch table" 1 empty.tsv
[ ! -e other.html ] && [ ! -e empty.html ] || { echo "a refused table left a page"; exit 1; }
refused "curvoro-report: nothing.tsv: cannot read the table" 1 nothing.tsv
refused "curvoro-report: cannot write /nonexistent/page.html: No such file or directory" 1 -o /nonexistent/page.html plain/fits.tsv
refused "curvoro-report: a table is required" 2
refused "curvoro-report: one table at a time" 2 a b
refused "curvoro-report: unknown option '--bogus'" 2 --bogus x
refused "curvoro-report: option '-o' needs a value" 2 -o
help=$("$report" --help)
[ "${help%%$'\n'*}" = "Usage: curvoro-report [-o FILE] TABLE" ] || { echo "help: $help"; exit 1; }
version=$("$report" --version)
[[ "$version" =~ ^curvoro-report\ [0-9] ]] || { echo "version: $version"; exit 1; }
echo "report: all checks passed"
