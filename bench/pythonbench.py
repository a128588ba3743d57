"""The Python module's two figures (a benchmark, not a test):

1. one fit of workload (a) of the search benchmark (40 samples at 10 ms,
   slope -200..200, offset -20..20, rate 0..60) called from Python, against
   the search alone on the same contour, timed inside the module;
2. fit_many over COUNT such contours from columnar input at 1, 2, 4, 8 and
   all threads, in turn over five rounds (medians): the rate, and its share
   of threads x the one-thread rate;
   then curvoro-batch on the same contours written as run directories, at
   -j 8 and -j all (the result files already there from a first run).

    cmake --preset bench && cmake --build --preset bench
    PYTHONPATH=build/bench/python /usr/bin/python3 bench/pythonbench.py [BUILD] [COUNT]
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import numpy as np

import curvoro
from curvoro import _core

build = Path(sys.argv[1] if len(sys.argv) > 1 else "build/bench")
count = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
processors = len(os.sched_getaffinity(0))
ranges = {"slope": (-200, 200), "offset": (-20, 20), "rate": (0, 60)}


def modelcurve(times, slope, height, rate, start):
    t = times - times[0]
    c1 = start - height
    c2 = -slope + rate * c1
    c3 = (-(c1 * rate) * rate + 2 * c2 * rate) * 0.5
    return slope * t + height + (c1 + c2 * t + c3 * t * t) * np.exp(-rate * t)


def syllable(rng, samples=40):
    times = (np.arange(samples) * 0.01).astype(np.float32)
    values = modelcurve(times.astype(np.float64), rng.uniform(-150, 150), rng.uniform(170, 230), rng.uniform(15, 45),
                        190) + rng.normal(0, 0.8, samples)
    return times, values.astype(np.float32)


def median(function, repeats):
    spent = []
    for _ in range(repeats):
        begin = time.perf_counter()
        function()
        spent.append(time.perf_counter() - begin)
    return statistics.median(spent)


rng = np.random.default_rng(1)
times, values = syllable(rng)
start = (190.0, 0.0, 0.0)
settings = _core.Settings(ranges["slope"], ranges["offset"], ranges["rate"], False, start, False, ())
# Alternated, so that a busy machine weighs on both alike.
searches, calls = [], []
for _ in range(7):
    searches.append(_core.search_seconds(times, values, settings, 2000))
    calls.append(median(lambda: [curvoro.fit(times, values, start=start, **ranges) for _ in range(2000)], 1) / 2000)
search, call = statistics.median(searches), statistics.median(calls)
print(f"(a) 40 samples: search alone {search * 1e6:.1f} us, curvoro.fit from Python {call * 1e6:.1f} us, "
      f"ratio {call / search:.2f}")

contours = [syllable(rng) for _ in range(count)]
columns = {
    "times": np.concatenate([t for t, _ in contours]),
    "values": np.concatenate([v for _, v in contours]),
    "offsets": np.arange(count + 1) * 40,
}
print(f"{count} contours of 40 samples, columnar input, {processors} processors")
# The thread counts in turn, five rounds: a machine shared with other work
# weighs on every count alike.
counts = sorted({1, 2, 4, 8, processors})
spent = {threads: [] for threads in counts}
for _ in range(5):
    for threads in counts:
        spent[threads].append(median(lambda: curvoro.fit_many(**columns, threads=threads, **ranges), 1))
single = count / statistics.median(spent[1])
for threads in counts:
    seconds = statistics.median(spent[threads])
    rate = count / seconds
    print(f"  fit_many threads={threads:2d}: {seconds:6.2f} s, {rate:8.0f} contours/s, "
          f"{rate / (threads * single):.2f} x threads x the one-thread rate")

with tempfile.TemporaryDirectory(prefix="curvoro-pybench-") as work:
    listing = []
    for k, (t, v) in enumerate(contours):
        directory = Path(work) / f"u{k // 8:05d}" / f"s{k % 8}"
        directory.mkdir(parents=True)
        (directory / "config").write_text("-200 200\n-20 20\n0 60 0\n%.9g 0 0\n" % v[0])
        records = "".join(f"{i + 1} s V {t[i]:.9g} {v[i]:.9g}\n" for i in range(len(t)))
        (directory / "data").write_text(f"h\nh\nh\nh\nh\nh\n{len(t)}\n{records}")
        listing.append(f"{directory}/\n")
    names = "".join(listing)
    batch = str(build / "curvoro-batch")
    subprocess.run([batch], input=names, text=True, stdout=subprocess.DEVNULL, check=True)
    for jobs in sorted({8, processors}):
        seconds = median(lambda: subprocess.run([batch, "-j", str(jobs)], input=names, text=True,
                                                stdout=subprocess.DEVNULL, check=True), 3)
        many = median(lambda: curvoro.fit_many(**columns, threads=jobs, **ranges), 3)
        print(f"  curvoro-batch -j {jobs:2d}: {seconds:6.2f} s, {count / seconds:8.0f} directories/s; "
              f"fit_many threads={jobs}: {many:.2f} s, {seconds / many:.2f}x faster")
