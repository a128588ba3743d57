#!/usr/bin/env bash
# reportbench.sh [BUILD] [COUNT]
# The report of a large corpus: fits COUNT generated syllables (default
# 50,000; 40 samples each, utterances of 4 to 10, a tone of four and a
# label of 400) with curvoro-batch --chain --columns, writes the report and loads it in headless Chromium (no virtual
# time: the page's clock is the wall clock). Reports the time curvoro-report
# takes, the page's size, the time from the start of loading to the first
# sorted table (worst rmse first), and the times to sort by another column,
# to choose a row (its two figures drawn), to filter by text and to group
# by label (400 categories) and by tone again. BUILD holds
# the programs (default build/release).
set -euo pipefail
build=$(cd "${1:-build/release}" && pwd)
count=${2:-50000}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tests/report/headless.sh"
work=$(mktemp -d /tmp/curvoro-reportbench-XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"

awk -v count="$count" 'BEGIN {
  srand(11);
  k = 0;
  for (u = 0; k < count; u++) {
    size = 4 + int(7 * rand());
    system("mkdir -p u" sprintf("%04d", u));
    for (s = 0; s < size && k < count; s++) {
      dir = sprintf("u%04d/s%02d", u, s);
      system("mkdir " dir);
      base = 150 + 100 * rand(); trend = -300 + 600 * rand(); bend = -800 + 1600 * rand();
      printf "contour %d\n\n\n\n\n----\n40\n", k > (dir "/data");
      for (i = 0; i < 40; i++) {
        t = i * 0.01;
        printf "%d syl V %.2f %.2f\n", i + 1, s * 0.45 + t, base + trend * t + bend * t * t + (rand() - 0.5) * 2 > (dir "/data");
      }
      close(dir "/data");
      printf "-300 300\n-20 20\n10 60 0\n%.2f 0 0\n", base > (dir "/config");
      close(dir "/config");
      k++;
    }
  }
}'
ls -d u*/s*/ | awk 'BEGIN { print "dir\ttone\tlabel" } { printf "%s\t%d\tsyl%d\n", $0, NR % 4 + 1, NR % 400 }' > list.tsv
"$build/curvoro-batch" --chain --columns < list.tsv > fits.tsv || true
start=$(date +%s.%N)
"$build/curvoro-report" fits.tsv
end=$(date +%s.%N)
cp "$here/reportdriver.html" .
dumpdom reportdriver.html real > dom.html
python3 - "$count" "$start" "$end" <<'PY'
import html, json, os, re, sys
count, start, end = int(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3])
result = json.loads(html.unescape(re.search(r'<pre id="result">(.*?)</pre>', open("dom.html", encoding="utf-8").read(), re.S).group(1)))
assert result["rows"] == count, result
size = os.path.getsize("report.html")
print(f"{count} rows")
print(f"curvoro-report:                 {end - start:7.2f} s")
print(f"page size:                      {size / 1e6:7.1f} MB ({size / count:.0f} bytes a row)")
print(f"load to sorted table:           {result['loaded'] / 1000:7.2f} s")
print(f"sort by dir:                    {result['sortdir'] / 1000:7.2f} s")
print(f"sort by rmse:                   {result['sortrmse'] / 1000:7.2f} s")
print(f"choose a row (two figures):     {result['choose'] / 1000:7.3f} s")
print(f"filter by text:                 {result['find'] / 1000:7.2f} s")
print(f"group by label (400):           {result['bylabel'] / 1000:7.2f} s")
print(f"group by tone (4):              {result['bytone'] / 1000:7.2f} s")
PY
