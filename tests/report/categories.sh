#!/bin/bash
# categories.sh BUILD
# One label key everywhere: a table of labels typed the ways a corpus has
# them (the no-break space U+00A0, the ideographic space U+3000, vertical
# tab and form feed, composed and decomposed letters, blanks, the empty
# label) gives the same categories, with the same members, in
# curvoro-learn's targets, in curvoro-report's page as Debian's Chromium
# shows it, and from the Python module's category_label. (A tab cannot
# stand inside a field; the key's own table of cases has it.)
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/headless.sh"
. "$here/../support/needs.sh"
chromium_program >/dev/null || skiporfail "chromium is not installed (Debian package chromium)"
python=/usr/bin/python3
work=$(mktemp -d /tmp/curvoro-categories-XXXXXX)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
cd "$work"

# The corpus: one syllable per utterance, a rising or falling contour each,
# and its label.
"$python" - <<'PY'
import math, os
labels = ["T2"] * 3 + ["T2\u00a0"] * 2 + ["\u3000T2", "T2\u3000", "\u00a0T2 "] + ["T3", "\x0bT3\x0c", "T3\u2028"] + \
    ["\u00e9"] * 2 + ["e\u0301"] * 2 + ["m\u0101", "ma\u0304 ", "\u3000ma\u0304"] + ["T2 T3", "T2\u3000T3"] + \
    ["", " ", "\u3000", "\u00a0", ""]
with open("list.tsv", "w", encoding="utf-8", newline="") as out:
    out.write("dir\ttone\n")
    for i, label in enumerate(labels):
        folder = f"u{i:02d}/s0"
        os.makedirs(folder)
        base, trend = 150 + 3 * i, (-1) ** i * (100 + 10 * i)
        with open(f"{folder}/data", "w") as data:
            data.write("c\n\n\n\n\n----\n15\n")
            for k in range(15):
                t = 0.01 * k
                data.write(f"{k + 1} a V {t:.2f} {base + trend * t + 2 * math.sin(7 * k):.2f}\n")
        with open(f"{folder}/config", "w") as config:
            config.write(f"-500 500\n-30 30\n1 150 0\n{base:.2f} 0 0\n")
        out.write(f"{folder}/\t{label}\n")
PY
"$build/curvoro-batch" --columns < list.tsv > fits.tsv
"$build/curvoro-learn" --by tone list.tsv > targets.tsv 2> learn.err
"$build/curvoro-report" -o page.html fits.tsv
sed 's/report\.html/page.html/' "$here/driver.html" > driver.html
dumpdom driver.html > categories.dom

PYTHONPATH="$build/python" "$python" - <<'PY'
import collections, csv, html, json, re
import curvoro

def table(path):
    with open(path, encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f, delimiter="\t", quoting=csv.QUOTE_NONE, lineterminator="\n"))
    return rows[0], rows[1:]

failures = []
def check(ok, what):
    if not ok:
        failures.append(what)

header, rows = table("list.tsv")
python = collections.Counter(curvoro.category_label(row[1]) for row in rows)
wanted = {"T2": 8, "T3": 3, "\u00e9": 4, "m\u0101": 3, "T2 T3": 1, "T2\u3000T3": 1, "": 5}
check(python == wanted, f"Python: {dict(python)}")

header, targets = table("targets.tsv")
scope, tone, syllables = (header.index(name) for name in ("scope", "tone", "syllables"))
learn = {row[tone]: int(row[syllables]) for row in targets if row[scope] == "category"}
check(learn == wanted, f"curvoro-learn: {learn}")
check(sorted(learn) == [row[tone] for row in targets if row[scope] == "category"], "curvoro-learn's order is not bytewise")

text = open("categories.dom", encoding="utf-8").read()
found = re.search(r'<pre id="result">(.*?)</pre>', text, re.S)
result = json.loads(html.unescape(found.group(1))) if found else {"error": "the driver wrote nothing"}
check("error" not in result, f"the driver failed: {result.get('error')}")
page = {key: count for key, count, *rest in result.get("stats", {}).get("tone", [])}
check(page == wanted, f"the page: {page}")
keys = [key for key, *rest in result.get("stats", {}).get("tone", [])]
check(keys == sorted(wanted, key=lambda k: (k == "", k.encode("utf-8"))), f"the page's order: {keys}")

for failure in failures:
    print("FAIL:", failure)
if failures:
    raise SystemExit(1)
print("categories: the same", len(wanted), "in curvoro-learn, the page and Python")
PY
