"""The album's tune: an original, cheerful 32-bar piece in C major at 128 beats a minute
(exactly one minute), for marimba with glockenspiel, nylon guitar, bass and light drums.

It is a format-1 Standard MIDI File. Every track starts playing at once and ends at the same
bar line right after its last note, and the last bar turns back into the first, so the
album's player can start it again without a seam."""

import struct

DIVISION = 480                      # ticks per quarter note
BEATS_PER_BAR = 4
BAR = DIVISION * BEATS_PER_BAR
TEMPO = 468750                      # microseconds per quarter note: 128 beats a minute
BARS = 32

MELODY, BELLS, GUITAR, BASS, DRUMS = 0, 3, 1, 2, 9
PROGRAMS = {MELODY: 12, BELLS: 9, GUITAR: 24, BASS: 32}   # marimba, glockenspiel, nylon guitar, acoustic bass
VOLUMES = {MELODY: 104, BELLS: 70, GUITAR: 76, BASS: 96, DRUMS: 78}
PANS = {MELODY: 60, BELLS: 76, GUITAR: 44, BASS: 64, DRUMS: 64}

NOTE = {n: i for i, n in enumerate(["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"])}


def pitch(name):
    """MIDI note number of a name such as "C5" or "F#4" (C4 is middle C, 60)."""
    return 12 * (int(name[-1]) + 1) + NOTE[name[:-1]]


# Chords by bar: one or two chord names per bar (two split the bar in halves).
CHORDS = {
    "C": ("C3", "E3", "G3"), "Am": ("A2", "C3", "E3"), "F": ("F2", "A2", "C3"), "G": ("G2", "B2", "D3"),
    "G7": ("G2", "B2", "F3"), "Em": ("E2", "G2", "B2"), "Dm": ("D2", "F2", "A2"),
}
_A = [["C"], ["Am"], ["F"], ["G"], ["C"], ["Am"], ["F", "G"], ["C"]]
_B = [["F"], ["G"], ["Em"], ["Am"], ["F"], ["G"], ["Am"], ["G7"]]
HARMONY = _A + _A + _B + _A[:7] + [["C", "G7"]]

# The melody, bar by bar: (note, beats); None is a rest.
_A1 = [
    [("E5", 1), ("G5", .5), ("E5", .5), ("C5", 1), ("G4", 1)],
    [("A4", 1), ("C5", .5), ("E5", .5), ("A5", 1), ("G5", 1)],
    [("F5", .5), ("E5", .5), ("D5", .5), ("C5", .5), ("A4", 1), ("C5", 1)],
    [("D5", 1.5), ("E5", .5), ("D5", 1), ("B4", 1)],
    [("E5", 1), ("G5", .5), ("E5", .5), ("C5", 1), ("G4", 1)],
    [("A4", 1), ("C5", .5), ("E5", .5), ("A5", 1), ("C6", 1)],
    [("A5", .5), ("G5", .5), ("F5", .5), ("A5", .5), ("G5", 1), ("D5", 1)],
    [("C5", 1.5), ("E5", .5), ("C5", 1), (None, 1)],
]
_A2 = _A1[:3] + [
    [("B4", .5), ("C5", .5), ("D5", .5), ("E5", .5), ("D5", 1), ("G4", 1)],
    _A1[4],
    [("A4", 1), ("C5", .5), ("E5", .5), ("G5", 1), ("E5", 1)],
    [("F5", 1), ("A5", .5), ("F5", .5), ("D5", 1), ("B4", 1)],
    [("C5", 3), (None, 1)],
]
_B1 = [
    [("A5", 1.5), ("G5", .5), ("F5", 1), ("A5", 1)],
    [("G5", 1.5), ("F5", .5), ("E5", 1), ("D5", 1)],
    [("E5", 1), ("G5", 1), ("B5", 1), ("G5", 1)],
    [("A5", 2), ("E5", 1), ("C5", 1)],
    [("F5", 1), ("A5", 1), ("C6", 1), ("A5", 1)],
    [("B5", 1), ("G5", 1), ("D5", 1), ("G5", 1)],
    [("C6", 1), ("B5", .5), ("A5", .5), ("E5", 1), ("A5", 1)],
    [("G5", 1), ("F5", 1), ("D5", 1), ("B4", 1)],
]
# The last bar runs up into the tune's first note.
_TURN = [("C5", 1.5), (None, .5), ("G4", .5), ("A4", .5), ("B4", .5), ("D5", .5)]
TUNE = _A1 + _A2 + _B1 + _A1[:7] + [_TURN]

KICK, SIDE_STICK, CLAP, HAT, TAMBOURINE, SHAKER = 36, 37, 39, 42, 54, 70


class Track:
    """Timed events of one track, written out in time order with delta times."""

    def __init__(self, name):
        self.events = []
        self.meta(0, 0x03, name.encode("ascii"))

    def add(self, tick, data, order=1):
        # At one tick, releases go before new notes so no note is cut by its own release.
        self.events.append((tick, order, len(self.events), bytes(data)))

    def meta(self, tick, kind, payload):
        self.add(tick, bytes((0xFF, kind)) + _varlen(len(payload)) + payload, order=-1)

    def note(self, channel, tick, key, length, velocity):
        self.add(tick, (0x90 | channel, key, velocity))
        self.add(tick + length, (0x80 | channel, key, 0), order=0)

    def setup(self, channel):
        if channel in PROGRAMS:
            self.add(0, (0xC0 | channel, PROGRAMS[channel]), order=-1)
        self.add(0, (0xB0 | channel, 7, VOLUMES[channel]), order=-1)
        self.add(0, (0xB0 | channel, 10, PANS[channel]), order=-1)

    def encode(self, end):
        body = b""
        now = 0
        for tick, _, _, data in sorted(self.events):
            assert tick <= end
            body += _varlen(tick - now) + data
            now = tick
        body += _varlen(end - now) + b"\xFF\x2F\x00"
        return b"MTrk" + struct.pack(">I", len(body)) + body


def _varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def _beats(beats):
    return round(beats * DIVISION)


def conductor():
    track = Track("Vellumora")
    track.meta(0, 0x51, TEMPO.to_bytes(3, "big"))
    track.meta(0, 0x58, bytes((4, 2, 24, 8)))
    track.meta(0, 0x59, bytes((0, 0)))
    return track


def melody():
    track = Track("Melody")
    track.setup(MELODY)
    track.setup(BELLS)
    for bar, notes in enumerate(TUNE):
        tick = bar * BAR
        for name, beats in notes:
            length = _beats(beats)
            if name:
                accent = 100 if tick % DIVISION == 0 else 86
                track.note(MELODY, tick, pitch(name), length - 30, accent)
                # The glockenspiel sparkles over the middle section and the final return.
                if 16 <= bar < 24 or bar >= 28:
                    track.note(BELLS, tick, pitch(name) + 12, min(length, DIVISION) - 40, accent - 24)
            tick += length
        assert tick == (bar + 1) * BAR, "bar %d does not add up" % (bar + 1)
    return track


def guitar():
    track = Track("Guitar")
    track.setup(GUITAR)
    for bar, chords in enumerate(HARMONY):
        per = BEATS_PER_BAR // len(chords)
        for beat in range(BEATS_PER_BAR):
            chord = CHORDS[chords[beat // per]]
            tick = bar * BAR + beat * DIVISION
            # Off-beat strums keep it bouncing: a short chord on every "and".
            for i, name in enumerate(chord):
                track.note(GUITAR, tick + DIVISION // 2 + 8 * i, pitch(name) + 12, DIVISION // 2 - 40 - 8 * i,
                           70 if beat % 2 else 62)
    return track


def _bass_range(key):
    """The note moved by octaves into the bass's own octave, C2 to B2."""
    return 36 + (key - 36) % 12


def bass():
    track = Track("Bass")
    track.setup(BASS)
    for bar, chords in enumerate(HARMONY):
        if len(chords) == 1:
            root, third, fifth = CHORDS[chords[0]]
            pattern = [(root, 0, 1.5), (fifth, 1.5, .5), (root, 2, 1), (fifth, 3, 1)]
        else:
            first, second = CHORDS[chords[0]], CHORDS[chords[1]]
            pattern = [(first[0], 0, 1), (first[2], 1, 1), (second[0], 2, 1), (second[2], 3, 1)]
        for name, start, beats in pattern:
            track.note(BASS, bar * BAR + _beats(start), _bass_range(pitch(name)), _beats(beats) - 40,
                       92 if start in (0, 2) else 78)
    return track


def drums():
    track = Track("Drums")
    track.setup(DRUMS)
    for bar in range(BARS):
        tick = bar * BAR
        middle = 16 <= bar < 24
        fill = bar in (15, 23, BARS - 1)
        for eighth in range(8):
            t = tick + eighth * DIVISION // 2
            track.note(DRUMS, t, HAT, 60, 48 if eighth % 2 == 0 else 34)
        for beat in range(BEATS_PER_BAR):
            t = tick + beat * DIVISION
            if beat in (0, 2):
                track.note(DRUMS, t, KICK, 100, 76 if beat == 0 else 66)
            elif not (fill and beat == 3):
                track.note(DRUMS, t, CLAP if middle else SIDE_STICK, 80, 58)
                if middle:
                    track.note(DRUMS, t, TAMBOURINE, 80, 44)
        if not middle:
            track.note(DRUMS, tick + DIVISION + DIVISION // 2, SHAKER, 60, 36)
            track.note(DRUMS, tick + 3 * DIVISION + DIVISION // 2, SHAKER, 60, 36)
        if fill:
            # A little fill of claps leads into the next part.
            for k in range(3):
                track.note(DRUMS, tick + 3 * DIVISION + k * DIVISION // 3, CLAP, 60, 50 + 6 * k)
    return track


def encode():
    tracks = [conductor(), melody(), guitar(), bass(), drums()]
    end = BARS * BAR
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), DIVISION)
    return header + b"".join(t.encode(end) for t in tracks)
