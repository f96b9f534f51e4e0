"""The Windows album under Wine against the Linux album: the same walk through both, in
the same home-folder and X server setting, must show the same screens pixel for pixel
and write the same save files and options file byte for byte. The walk has two sessions
in one home folder: the second finds page 1 as the first left it.

The Linux album runs first; after each step its screen, once settled, is the picture the
Wine album must reach (Wine hides a closed dialog only about 2 s later without a window
manager, so each step waits for the picture rather than for a fixed time).
"""

import filecmp
import time
import unittest

from PIL import ImageChops

import wine_album  # first: it makes the harness importable
from wine_album import harness

# The walk: (name, action). Page points are screen points; the page stands at (90, 90).
# The pointer comes onto the page before the click that sticks the sticker down: the
# page is brought up to date only between messages, and the hint that follows the click
# is modal, so a click hard on the heels of the movement would leave the sticker's old
# place unrepainted under the hint for as long as it shows.
PALETTE_SLOT_0 = (45, 139)
ON_PAGE = (400, 380)
SESSIONS = ((
    ("start screen", None),
    ("album screen", lambda album: album.key("Return")),
    ("new-sticker hint", lambda album: album.click(*PALETTE_SLOT_0)),
    ("sticker peeled", lambda album: album.key("Return")),
    ("sticker carried onto the page", lambda album: album.move(*ON_PAGE)),
    ("sticker stuck, move hint", lambda album: album.xdotool("click", 1)),
    ("sticker on the page", lambda album: album.key("Return")),
    ("sticker flipped", lambda album: album.xdotool("click", 3)),
    ("next page", lambda album: album.key("Next")),
), (
    ("start screen again", None),
    ("page 1 as it was left", lambda album: album.key("Return")),
))
STEPS = tuple(step for session in SESSIONS for step in session)
# The hint dialogs' OK button, where Wine's dialog base units differ (see test_same_screens).
DIALOG_STEPS = ("new-sticker hint", "sticker stuck, move hint")
OK_BUTTON = (440, 496, 580, 554)
# What the walk must write: page 1 when it is left, page 2 at the quit, the options file
# when each hint has been shown.
WRITTEN = ("options6.dta", "save6/page01.sav", "save6/page02.sav")
# Where the screens of both walks are kept for a look when they differ.
SCREENS = wine_album.WINDOWS_BUILD / "wine-e2e"
SETTLE_SECONDS = 0.6


def settled(album, timeout=15.0):
    """The screen once it has stayed the same for SETTLE_SECONDS."""
    deadline = time.monotonic() + timeout
    shot = album.screenshot()
    since = time.monotonic()
    while time.monotonic() < deadline:
        time.sleep(0.1)
        again = album.screenshot()
        if again.tobytes() != shot.tobytes():
            shot, since = again, time.monotonic()
        elif time.monotonic() - since >= SETTLE_SECONDS:
            return shot
    raise TimeoutError("the screen did not settle")


def written_files(album):
    """Every file the album wrote in its home folder: the options file and save6/."""
    names = [album.home / "options6.dta"] + sorted((album.home / "save6").glob("*"))
    return {str(path.relative_to(album.home)): path.read_bytes() for path in names if path.is_file()}


def reach(album, expected):
    """The screen after a step: once it shows the expected picture, or once it settles."""
    if expected is not None:
        try:
            return album.wait_for_screen(lambda shot: shot.tobytes() == expected.tobytes(), timeout=10)
        except TimeoutError:
            pass
    time.sleep(0.2)
    return settled(album)


def walk(album, reference=None):
    """Each step's screen, the files written at the end and each session's exit code.
    With the reference walk's screens, each step waits for its picture."""
    expected = iter(reference or ())
    screens, codes = [], []
    for session in SESSIONS:
        album.start(wait=False)
        album.wait_for_picture(timeout=60)
        for name, action in session:
            if action:
                action(album)
            screens.append(reach(album, next(expected, None)))
        album.key("q")
        codes.append(album.wait_for_exit(20))
        album.close_pipes()
    return screens, written_files(album), codes


def walk_linux():
    with harness.Album() as album:
        return walk(album)


def walk_wine(reference):
    wine_album.prepare_prefix()
    with wine_album.WineAlbum() as album:
        return walk(album, reference)


def masked(shot, box):
    """The screenshot with one rectangle blacked out."""
    shot = shot.copy()
    shot.paste((0, 0, 0), box)
    return shot


def difference(a, b):
    """Where two screenshots differ: the bounding box and the number of pixels."""
    diff = ImageChops.difference(a, b)
    box = diff.getbbox()
    count = sum(1 for pixel in diff.getdata() if pixel != (0, 0, 0)) if box else 0
    return box, count


class AlbumUnderWine(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not (wine_album.WINDOWS_ALBUM / "vellumora.exe").exists():
            raise unittest.SkipTest("no Windows album: run scripts/build-windows")
        if not (harness.ALBUM / "vellumora").exists():
            raise unittest.SkipTest("no Linux album: run scripts/build")
        cls.linux = walk_linux()
        cls.wine = walk_wine(cls.linux[0])

    def test_same_content_in_both_builds(self):
        # Both albums read the Linux build's data6 and tune; the Windows build's own copies
        # must be the same, or the Windows album folder would differ from what is compared.
        names = sorted(p.name for p in (harness.ALBUM / "data6").iterdir())
        windows = wine_album.WINDOWS_ALBUM / "data6"
        self.assertEqual(names, sorted(p.name for p in windows.iterdir()))
        match, mismatch, errors = filecmp.cmpfiles(harness.ALBUM / "data6", windows, names, shallow=False)
        self.assertEqual((mismatch, errors), ([], []))
        self.assertTrue(filecmp.cmp(harness.ALBUM / "Vellumo6.mid",
                                    wine_album.WINDOWS_ALBUM / "Vellumo6.mid", shallow=False))

    def test_both_end_cleanly(self):
        self.assertEqual(self.linux[2], [0] * len(SESSIONS))
        self.assertEqual(self.wine[2], [0] * len(SESSIONS))

    def test_same_screens(self):
        SCREENS.mkdir(parents=True, exist_ok=True)
        for number, ((name, _), linux, wine) in enumerate(zip(STEPS, self.linux[0], self.wine[0])):
            linux.save(SCREENS / f"{number}-linux.png")
            wine.save(SCREENS / f"{number}-wine.png")
            if name in DIALOG_STEPS:
                linux, wine = masked(linux, OK_BUTTON), masked(wine, OK_BUTTON)
            with self.subTest(step=name):
                box, count = difference(linux, wine)
                self.assertIsNone(box, f"{count} pixels differ within {box}")

    def test_same_dialog_button(self):
        # Wine answers GetDialogBaseUnits with 9 x 16 (the width of its own System font);
        # Windows at 96 dpi and the Linux layer answer 8 x 16. The album converts its pixel
        # layout into dialog units with those, truncating (114, 128 pixels become 50, 56
        # units of 9/4 pixels), so under Wine the OK button stands at 113 with 126 pixels,
        # not at 114 with 128. Here it is checked to be exactly that, the same picture
        # 1 pixel to the left and cut 2 pixels short; only a Windows with 8 x 16 base
        # units can check the button itself.
        shown, shifted = (446, 500, 572, 550), (445, 500, 571, 550)
        for (name, _), linux, wine in zip(STEPS, self.linux[0], self.wine[0]):
            if name not in DIALOG_STEPS:
                continue
            with self.subTest(step=name):
                box, count = difference(linux.crop(OK_BUTTON), wine.crop(OK_BUTTON))
                if box is None:
                    continue
                self.assertEqual(linux.crop(shown).tobytes(), wine.crop(shifted).tobytes(),
                                 f"{name}: the OK button differs by more than Wine's base units explain")
                self.skipTest(f"{name}: the OK button stands 1 pixel left and 2 pixels narrower: "
                              "Wine's dialog base units are 9 x 16, not Windows' 8 x 16")

    def test_same_files(self):
        linux_files, wine_files = self.linux[1], self.wine[1]
        for name in WRITTEN:
            self.assertIn(name, linux_files)
        self.assertEqual(sorted(linux_files), sorted(wine_files))
        for name, content in linux_files.items():
            with self.subTest(file=name):
                self.assertEqual(content, wine_files[name])


if __name__ == "__main__":
    unittest.main()
