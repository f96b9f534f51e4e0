"""The six sound effects, synthesised: a swoosh with a sparkle for clearing the page, a boing
for flipping, a ripping peel, a pop for removing, a soft thump for sticking down and a bright
chime for choosing a set. Each is 8-bit unsigned mono PCM at 22 050 samples per second."""

import math
import random
import struct

from catalogue import SAMPLE_RATE, SOUNDS

RATE = SAMPLE_RATE


class Filter:
    """A state-variable filter whose cut-off may change from sample to sample."""

    def __init__(self, damping=0.5):
        self.low = self.band = 0.0
        self.damping = damping

    def step(self, x, cutoff):
        f = 2 * math.sin(math.pi * min(cutoff, RATE / 6) / RATE)
        self.low += f * self.band
        high = x - self.low - self.damping * self.band
        self.band += f * high
        return self.band


def _envelope(i, n, attack, release):
    t = i / RATE
    rise = min(1.0, t / attack) if attack else 1.0
    fall = min(1.0, (n - 1 - i) / (release * RATE)) if release else 1.0
    return rise * max(0.0, fall)


def _chime(t, freq, decay):
    return min(1.0, t / 0.002) * math.exp(-t * decay) * (math.sin(2 * math.pi * freq * t) + 0.35 * math.sin(2 * math.pi * freq * 2.76 * t))


def clear(n):
    rnd = random.Random(1)
    swoosh = Filter(0.7)
    out = []
    for i in range(n):
        t = i / n
        cutoff = 400 + 3200 * math.sin(math.pi * min(1.0, t / 0.8)) ** 2
        level = math.sin(math.pi * min(1.0, t / 0.75)) ** 1.5
        x = swoosh.step(rnd.uniform(-1, 1), cutoff) * level * 1.6
        # A little sparkle as the page comes clean.
        for start, freq in ((0.55, 2093.0), (0.66, 2637.0), (0.77, 3136.0)):
            if t >= start:
                x += 0.28 * _chime((t - start) * n / RATE, freq, 30)
        out.append(x * _envelope(i, n, 0, 0.03))
    return out


def flip(n):
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        wobble = math.exp(-t * 14) * math.sin(2 * math.pi * 22 * t)
        freq = 260 + 240 * math.exp(-t * 9) + 90 * wobble
        phase += 2 * math.pi * freq / RATE
        x = math.sin(phase) + 0.3 * math.sin(2 * phase)
        out.append(x * math.exp(-t * 7) * _envelope(i, n, 0.004, 0.03))
    return out


def peel(n):
    rnd = random.Random(3)
    rip = Filter(0.35)
    out = []
    crackle = 0.0
    for i in range(n):
        t = i / n
        if rnd.random() < 0.08:
            crackle = rnd.uniform(0.4, 1.0)
        crackle *= 0.93
        cutoff = 900 + 3400 * t
        x = rip.step(rnd.uniform(-1, 1), cutoff) * (0.5 + crackle)
        out.append(1.4 * x * _envelope(i, n, 0.01, 0.025))
    return out


def remove(n):
    rnd = random.Random(4)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        freq = 140 + 760 * math.exp(-t * 45)
        phase += 2 * math.pi * freq / RATE
        body = math.sin(phase) * math.exp(-t * 28)
        click = rnd.uniform(-1, 1) * math.exp(-t * 900)
        out.append((0.9 * body + 0.5 * click) * _envelope(i, n, 0.0005, 0.02))
    return out


def stick(n):
    rnd = random.Random(5)
    soft = Filter(0.9)
    out = []
    for i in range(n):
        t = i / RATE
        thump = math.sin(2 * math.pi * (90 + 90 * math.exp(-t * 120)) * t) * math.exp(-t * 70)
        tap = soft.step(rnd.uniform(-1, 1), 2500) * math.exp(-t * 400)
        out.append((0.9 * thump + 0.6 * tap) * _envelope(i, n, 0.0008, 0.008))
    return out


def select(n):
    out = []
    for i in range(n):
        t = i / RATE
        x = 0.6 * _chime(t, 1568.0, 60) + 0.4 * _chime(max(0.0, t - 0.012), 2349.0, 70) * (t >= 0.012)
        out.append(x * _envelope(i, n, 0.001, 0.008))
    return out


SYNTHS = {"clear.wav": clear, "flip.wav": flip, "peel.wav": peel, "remove.wav": remove,
          "stick.wav": stick, "select.wav": select}


def samples(name):
    """The sound as 8-bit unsigned samples, exactly as many as the album's table says,
    scaled to a common loudness and starting and ending on silence."""
    n = SOUNDS[name]
    wave = SYNTHS[name](n)
    peak = max(abs(v) for v in wave) or 1.0
    scale = 0.9 / peak
    return bytes(max(0, min(255, round(128 + 127 * v * scale))) for v in wave)


def encode(name):
    """A RIFF WAVE file: the format chunk, then the data chunk (padded to an even size)."""
    data = samples(name)
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE, 1, 8)
    pad = b"\0" if len(data) % 2 else b""
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data + pad
    return b"RIFF" + struct.pack("<I", len(body)) + body
