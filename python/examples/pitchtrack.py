# Fits the pitch target of one syllable from a pitch track as trackers give
# it: a frame every 10 ms, f0 in Hz, 0 or NaN where a frame is unvoiced.
import numpy as np

import curvoro

times = 0.5 + 0.01 * np.arange(30)
t = times - times[0]
f0 = 210 + 100 * t - (20 + 700 * t + 12000 * t**2) * np.exp(-30 * t)
f0[12] = 0  # a frame the tracker missed
f0[27:] = np.nan  # the voice stops

result = curvoro.fit(times, f0, unvoiced="drop")
print(result)
print(f"target {result.slope:.0f} Hz/s from {result.height:.1f} Hz, rate {result.rate:.0f}/s")
print(f"{result.samplecount} voiced frames, RMSE {result.rmse:.2f} Hz")
print(f"largest residual {np.abs(result.values - result.curve).max():.2f} Hz")
