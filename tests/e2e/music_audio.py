"""What the album plays, as SDL's disk audio driver writes it to a file.

The driver writes the device's samples raw, in the format the device was opened with. The
album opens its device at 44 100 interleaved stereo frames per second of 32-bit floats
and lets SDL change nothing, so the file is that; a silent frame is one whose two samples
are the format's silence value, 0.0.

The driver paces itself only roughly: after each buffer it waits that buffer's duration,
so its file falls behind the clock by the time each buffer took to make, a few per cent
on an idle machine and far more on a busy one. The tune's events keep to the clock, so a
Recording also notes when each buffer reached the file, and music is compared by the
clock rather than by frame numbers.
"""

import array
import bisect
import math
import sys
import threading
import time

RATE = 44100
CHANNELS = 2
FRAME_BYTES = 4 * CHANNELS
SILENCE = 0.0

# A frame is part of the tune's first sound once a sample is this loud: the synthesizer's
# own faint settling when an output opens stays below it.
AUDIBLE = 1e-3
# Loudness is compared in steps of 10 ms.
STEP = 0.01


def frames(seconds):
    return int(round(seconds * RATE))


def seconds(frame_count):
    return frame_count / RATE


class Recording:
    """The file the disk driver writes, read as it grows, with the time at which each
    part of it was written (watched from start() to stop())."""

    def __init__(self, path):
        self.path = path
        self.sound = Sound([])
        self._read = 0
        self._times = [0.0]
        self._frames = [0]
        self._watching = False
        self._watcher = None

    def frames_written(self):
        try:
            return self.path.stat().st_size // FRAME_BYTES
        except FileNotFoundError:
            return 0

    def start(self):
        self._watching = True
        self._watcher = threading.Thread(target=self._watch, daemon=True)
        self._watcher.start()

    def stop(self):
        self._watching = False
        if self._watcher:
            self._watcher.join()

    def _watch(self):
        while self._watching:
            written = self.frames_written()
            if written != self._frames[-1]:
                now = time.monotonic()
                if self._frames[-1] == 0:
                    self._times[0] = now
                self._times.append(now)
                self._frames.append(written)
            time.sleep(0.002)

    def time_of(self, frame):
        """When frame was made, by the clock, interpolated between the writes seen."""
        return _interpolate(self._frames, self._times, frame)

    def frame_at(self, moment):
        """The frame being made at moment, by the clock."""
        return int(_interpolate(self._times, self._frames, moment))

    def later(self, frame, seconds):
        """The frame made seconds of the clock after frame."""
        return self.frame_at(self.time_of(frame) + seconds)

    def read(self):
        """Every whole frame written so far as a Sound: one loudness value per frame
        (the larger magnitude of its two samples), or None for a sample that is not a
        finite number in -1..1, which no device format of the album writes."""
        with open(self.path, "rb") as file:
            file.seek(self._read)
            data = file.read()
        data = data[: len(data) // FRAME_BYTES * FRAME_BYTES]
        self._read += len(data)
        samples = array.array("f")
        samples.frombytes(data)
        if sys.byteorder != "little":
            samples.byteswap()
        left, right = samples[0::2], samples[1::2]
        self.sound.loudness.extend(max(abs(a), abs(b)) if _valid(a) and _valid(b) else None
                                   for a, b in zip(left, right))
        return self.sound


def _interpolate(xs, ys, x):
    """y at x on the line through the points (xs[i], ys[i]), xs rising."""
    i = min(max(bisect.bisect_right(xs, x), 1), len(xs) - 1)
    x0, x1, y0, y1 = xs[i - 1], xs[i], ys[i - 1], ys[i]
    return y0 if x1 == x0 else y0 + (y1 - y0) * (x - x0) / (x1 - x0)


def _valid(sample):
    return math.isfinite(sample) and -1.0 <= sample <= 1.0


class Sound:
    """Per-frame loudness of a recording; frame numbers count from the file's start."""

    def __init__(self, loudness):
        self.loudness = loudness

    def __len__(self):
        return len(self.loudness)

    def invalid_frames(self):
        return sum(1 for value in self.loudness if value is None)

    def longest_silence(self, start, end):
        """The longest run of silent frames in start..end, in frames."""
        longest = run = 0
        for value in self.loudness[start:end]:
            run = run + 1 if value == SILENCE else 0
            longest = max(longest, run)
        return longest

    def first_audible(self, start, end=None):
        """The first frame from start on that is audible, or None."""
        for frame in range(start, len(self) if end is None else min(end, len(self))):
            value = self.loudness[frame]
            if value is not None and value >= AUDIBLE:
                return frame
        return None

    def silence_start(self, end):
        """Where the run of silent frames that ends at frame end begins."""
        frame = end
        while frame > 0 and self.loudness[frame - 1] == SILENCE:
            frame -= 1
        return frame

    def energy(self, start, end):
        """Running sums of the squared loudness from frame start to end: sums[i] is
        the sum over start..start+i-1."""
        sums = [0.0]
        for value in self.loudness[start:end]:
            sums.append(sums[-1] + (value or 0.0) ** 2)
        return sums


def envelope(recording, start, count):
    """Root-mean-square loudness of count 10 ms steps of the clock from frame start."""
    begin = recording.time_of(start)
    last = len(recording.sound)
    bounds = [min(last - 1, max(start, recording.frame_at(begin + k * STEP)))
              for k in range(count + 1)]
    sums = recording.sound.energy(start, bounds[-1] + 1)
    values = []
    for a, b in zip(bounds, bounds[1:]):
        b = max(b, a + 1)
        values.append(math.sqrt((sums[b - start] - sums[a - start]) / (b - a)))
    return values


def standardised(values):
    mean = sum(values) / len(values)
    spread = math.sqrt(sum((v - mean) ** 2 for v in values) / len(values))
    return [(v - mean) / spread if spread else 0.0 for v in values]


def likeness(recording, start, other_start, duration=1.0, slack=0.03):
    """How alike the music is for duration seconds of the clock from frame start and
    from frame other_start: about 1 for the same music, lower the more it differs.

    The clock of the recording is known only for each device buffer (1024 frames, 23 ms)
    as it reaches the file, and the disk driver writes them at an uneven pace, so the
    same music may come out with a note some milliseconds early or late. The loudness in 10 ms steps is compared after the best warping of one onto
    the other that moves no step more than slack seconds (dynamic time warping): 1 minus
    half the mean squared difference of the standardised steps, which is their
    correlation when nothing is moved."""
    count = int(round(duration / STEP))
    a = standardised(envelope(recording, start, count))
    b = standardised(envelope(recording, other_start, count))
    band = int(round(slack / STEP))
    # cost[i][j]: (total, steps) of the cheapest path pairing a[:i] with b[:j].
    unreached = (math.inf, 0)
    cost = [[unreached] * (count + 1) for _ in range(count + 1)]
    cost[0][0] = (0.0, 0)
    for i in range(1, count + 1):
        for j in range(max(1, i - band), min(count, i + band) + 1):
            total, steps = min(cost[i - 1][j - 1], cost[i - 1][j], cost[i][j - 1])
            cost[i][j] = (total + (a[i - 1] - b[j - 1]) ** 2, steps + 1)
    total, steps = cost[count][count]
    return 1 - total / steps / 2
