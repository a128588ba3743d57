#!/usr/bin/python3
"""speechfits.py REPORT.html [REPORT.html ...]

What the measurements of recommended ranges and chaining count, read from
the data that curvoro-report embeds in its page (the table's rows, and the
flags it computed for each): per page, the ok fits, the share of them on a
slope or offset edge (edge%: on either), with each of the report's other flags, and the median
RMSE in the unit. One line per page, tab-separated, with a header.
"""
import html
import json
import re
import statistics
import sys


def measure(path):
    text = open(path, encoding="utf-8").read()
    found = re.search(r'<script type="application/json" id="data">(.*?)</script>', text, re.S)
    data = json.loads(html.unescape(found.group(1)))
    columns = data["columns"]
    status = columns.index("status")
    rmse = columns.index("rmse")
    scale = columns.index("scale") if "scale" in columns else None
    counts = {"slope": 0, "offset": 0, "rate": 0, "onset jump": 0, "rate range too narrow": 0,
              "implausible target": 0, "octave jump or creak": 0}
    errors = []
    atedge = 0
    for row, figure in zip(data["rows"], data["figures"]):
        if row[status] != "ok":
            continue
        errors.append(float(row[rmse]) / (float(row[scale]) if scale is not None else 1.0))
        edges = figure.get("e", "").split()
        for edge in edges:
            counts[edge] += 1
        atedge += "slope" in edges or "offset" in edges
        for note in filter(None, figure.get("w", "").split("; ")):
            counts[note] += 1
    n = len(errors)
    share = {k: 100.0 * v / n if n else 0.0 for k, v in counts.items()}
    share["edge"] = 100.0 * atedge / n if n else 0.0
    return n, share, statistics.median(errors) if errors else float("nan")


print("page\tok\tedge%\tslope%\toffset%\trate-low%\tonset%\tnarrow%\timplausible%\toctave%\tmedianrmse")
for page in sys.argv[1:]:
    n, share, median = measure(page)
    print("\t".join([page, str(n)] + ["%.1f" % share[k] for k in
                                       ("edge", "slope", "offset", "rate", "onset jump", "rate range too narrow",
                                        "implausible target", "octave jump or creak")] + ["%.3f" % median]))
