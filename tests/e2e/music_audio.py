"""What the album plays, as SDL's disk audio driver writes it to a file.

The driver writes the device's samples raw, in the format the device was opened with, and
paces itself about in real time (it waits one buffer's duration between buffers). The
album opens its device at 44 100 interleaved stereo frames per second of 32-bit floats
and lets SDL change nothing, so the file is that; a silent frame is one whose two samples
are the format's silence value, 0.0.
"""

import array
import math
import sys

RATE = 44100
CHANNELS = 2
FRAME_BYTES = 4 * CHANNELS
SILENCE = 0.0

# A frame is part of the tune's first sound once a sample is this loud: the synthesizer's
# own faint settling when an output opens stays below it.
AUDIBLE = 1e-3
# Loudness is compared in steps of 10 ms.
STEP = RATE // 100


def frames(seconds):
    return int(round(seconds * RATE))


def seconds(frame_count):
    return frame_count / RATE


class Recording:
    """The file the disk driver writes, read as it grows."""

    def __init__(self, path):
        self.path = path
        self.sound = Sound([])
        self._read = 0

    def frames_written(self):
        try:
            return self.path.stat().st_size // FRAME_BYTES
        except FileNotFoundError:
            return 0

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


def envelope(sound, start, count):
    """Root-mean-square loudness of count 10 ms steps from frame start."""
    sums = sound.energy(start, start + count * STEP)
    return [math.sqrt((sums[(k + 1) * STEP] - sums[k * STEP]) / STEP) for k in range(count)]


def standardised(values):
    mean = sum(values) / len(values)
    spread = math.sqrt(sum((v - mean) ** 2 for v in values) / len(values))
    return [(v - mean) / spread if spread else 0.0 for v in values]


def likeness(sound, start, other, other_start, duration=1.0, slack=0.06):
    """How alike the music is for duration seconds from frame start and from frame
    other_start in other: about 1 for the same music, lower the more it differs.

    Each event of the tune reaches the synthesizer at the next device buffer (1024
    frames, 23 ms), and the disk driver's fixed wait per buffer leaves its file a few per
    cent behind the clock by which the tune is timed; so the same music comes out with
    each note up to a few buffers early or late. The loudness in 10 ms steps is therefore
    compared after the best warping of one onto the other that moves no step more than
    slack seconds (dynamic time warping): 1 minus half the mean squared difference of
    the standardised steps, which is their correlation when nothing is moved."""
    count = int(duration * 100)
    a = standardised(envelope(sound, start, count))
    b = standardised(envelope(other, other_start, count))
    band = int(slack * 100)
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
