"""Real pitch tracks: espeak-ng speaks, Praat tracks the pitch every 10 ms
(0 where a frame is unvoiced, as trackers write it), and the module's fits
of the track's stretches are the program's on the voiced frames, byte for
byte."""

import shutil
import subprocess

import numpy as np
import pytest

import curvoro
from conftest import runprogram, skiporfail, writerun

TRACKER = """sound = Read from file: "speech.wav"
pitch = To Pitch: 0.01, 75, 600
frames = Get number of frames
for frame to frames
    time = Get time from frame number: frame
    f0 = Get value in frame: frame, "Hertz"
    if f0 = undefined
        f0 = 0
    endif
    appendFileLine: "track.txt", fixed$ (time, 6), " ", fixed$ (f0, 3)
endfor
"""


@pytest.fixture(scope="module")
def track(tmp_path_factory):
    """(times, f0) of a spoken sentence, float64 as read from Praat's text."""
    for tool in ("espeak-ng", "praat"):
        if shutil.which(tool) is None:
            skiporfail(f"{tool} is not installed (Debian package {tool})")
    work = tmp_path_factory.mktemp("track")
    subprocess.run(["espeak-ng", "-w", str(work / "speech.wav"), "the rain in spain stays mainly in the plain"],
                   check=True, capture_output=True)
    (work / "track.praat").write_text(TRACKER)
    subprocess.run(["praat", "--run", "track.praat"], cwd=work, check=True, capture_output=True)
    times, f0 = np.loadtxt(work / "track.txt", unpack=True)
    assert len(times) > 100 and (f0 == 0).sum() > 10 and (f0 > 0).sum() > 50, "an unexpected track"
    return times, f0


def stretches(times, f0, frames=25):
    """The track cut into pieces of `frames` frames, as syllables would be;
    those with at least 3 voiced frames."""
    pieces = []
    for first in range(0, len(times), frames):
        t, v = times[first:first + frames], f0[first:first + frames]
        if (v > 0).sum() >= 3:
            pieces.append((t, v))
    return pieces


def test_a_real_track_gives_the_programs_bytes(track, tmp_path):
    pieces = stretches(*track)
    assert len(pieces) >= 4
    ranges = {"slope": (-300, 300), "offset": (-20, 20), "rate": (10, 60)}
    many = curvoro.fit_many(pieces, unvoiced="drop", threads=3, **ranges)
    for k, (times, f0) in enumerate(pieces):
        # float64 from the tracker: the module rounds to float32 first.
        voiced = f0 != 0
        directory = writerun(tmp_path / f"s{k}", times[voiced].astype(np.float32), f0[voiced].astype(np.float32),
                             **ranges)
        status, _, output = runprogram(directory)
        result = curvoro.fit(times, f0, unvoiced="drop", **ranges)
        assert status == 0 and result.output_text() == output, directory
        assert many[k].output_text() == output
        assert result.samplecount == voiced.sum()
        if not voiced.all():
            with pytest.raises(ValueError, match="unvoiced frame"):
                curvoro.fit(times, f0, **ranges)
