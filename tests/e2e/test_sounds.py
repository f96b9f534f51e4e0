"""The sound of each action, heard on SDL's disk audio driver with the tune left out: a
sound is told by the length of what it plays, measured against the album's WAVE
resources."""

import array
import time
import unittest
import wave

from album_case import AlbumCase
from album_screens import BUILD, centre, centred, on_screen, opaque_point, palette_rect, tab_rect

# The output: 44 100 frames a second of two float channels, from 22 050 Hz sources.
FLOATS_PER_SOURCE_SAMPLE = 4
LOUD = 0.02
QUIET_GAP = 4000  # floats of silence that part two sounds (about 45 ms)


def loud_span(samples, loud):
    """First to last loud sample of a sequence."""
    indices = [i for i, v in enumerate(samples) if loud(v)]
    return indices[-1] - indices[0] + 1 if indices else 0


def expected_spans():
    spans = {}
    for name in ("clear", "flip", "peel", "remove", "stick", "select"):
        with wave.open(str(BUILD / "generated" / "resources" / f"{name}.wav")) as sound:
            data = sound.readframes(sound.getnframes())
        spans[name] = loud_span(data, lambda v: abs(v - 128) / 128 > LOUD) * FLOATS_PER_SOURCE_SAMPLE
    return spans


class Sounds(AlbumCase):
    def setUp(self):
        self.spans = expected_spans()
        self.album = self.open_album(missing=["Vellumo6.mid"])
        self.album.audio = "disk"
        self.output = self.album.home / "sound.raw"
        self.album.extra_env["SDL_DISKAUDIOFILE"] = str(self.output)
        self.enter_album(self.album)
        time.sleep(0.5)
        self.heard = self.floats()

    def floats(self):
        data = self.output.read_bytes()
        samples = array.array("f")
        samples.frombytes(data[: len(data) // 4 * 4])
        return len(samples)

    def sounds_since(self, start):
        """The sounds written since a position of the output, by name."""
        data = self.output.read_bytes()[start * 4:]
        samples = array.array("f")
        samples.frombytes(data[: len(data) // 4 * 4])
        names, first, last = [], None, None
        for i, value in enumerate(samples):
            if abs(value) <= LOUD:
                if first is not None and i - last > QUIET_GAP:
                    names.append(self.name_of(last - first + 1))
                    first = None
                continue
            if first is None:
                first = i
            last = i
        if first is not None:
            names.append(self.name_of(last - first + 1))
        return names

    def name_of(self, span):
        name = min(self.spans, key=lambda n: abs(self.spans[n] - span))
        self.assertLess(abs(self.spans[name] - span), self.spans[name] * 0.05, f"a sound {span} long")
        return name

    def hear(self, expected, action, settle=0.7):
        action()
        time.sleep(settle)
        self.assertEqual(self.sounds_since(self.heard), expected)
        self.heard = self.floats()

    def test_each_action_plays_its_own_sound_and_a_miss_plays_none(self):
        album = self.album
        self.hear(["select"], lambda: self.click(album, *centre(tab_rect(2))))
        self.hear(["select"], lambda: self.click(album, *centre(tab_rect(2))))
        self.hear([], lambda: album.key("c"))  # an empty page makes no sound when cleared
        self.hear(["peel"], lambda: self.click(album, *centre(palette_rect(0))))
        self.hear([], lambda: self.move(album, 400, 300))
        self.hear(["stick"], lambda: self.click(album, 400, 300))
        sticker = (28, *centred(28, (310, 210)), 0)
        self.hear(["flip"], lambda: self.click(album, *on_screen(opaque_point(sticker)), button=3))
        self.hear([], lambda: self.click(album, 700, 600, button=3))  # nothing there to flip
        # Picking up makes the peel sound, letting go the stick sound.
        middle = on_screen(opaque_point((28, *sticker[1:3], 1)))
        self.move(album, *middle)
        self.hear(["peel"], album.press)
        self.hear(["stick"], album.release)
        self.hear([], lambda: album.key("r"))
        self.hear(["remove"], lambda: self.click(album, *middle))
        self.click(album, *centre(palette_rect(1)))
        self.click(album, 500, 400)
        time.sleep(0.7)
        self.heard = self.floats()
        self.hear(["clear"], lambda: album.key("c"), settle=1.0)
        self.quit(album)


if __name__ == "__main__":
    unittest.main()
