"""The Windows album under Wine picks its dialog pictures by the user's interface language
through the system's own resource lookup: German on a German desktop, English for a
language it has no pictures for."""

import unittest

import wine_album  # first: it makes the harness importable
from wine_album import harness

from album_case import options_file
from album_screens import DIALOG_AT, LABEL_AT, frame, region, resource_picture

PALETTE_SLOT_0 = (45, 139)
# The dialog above its OK button, whose place differs under Wine (see test_album_under_wine).
ABOVE_OK = 290


def hint_shown(shot, background):
    x, y = DIALOG_AT
    expected = resource_picture(background).crop((0, 0, 360, ABOVE_OK))
    return region(shot, (x, y, 360, ABOVE_OK)).tobytes() == expected.tobytes()


class LanguagesUnderWine(wine_album.DesktopLanguages):
    @classmethod
    def setUpClass(cls):
        if not (wine_album.WINDOWS_ALBUM / "vellumora.exe").exists():
            raise unittest.SkipTest("no Windows album: run scripts/build-windows")
        wine_album.prepare_prefix()
        super().setUpClass()

    def check_hint(self, locale, background):
        with wine_album.WineAlbum(files={"options6.dta": options_file(0, 0, 1, 0)},
                                  env=self.desktop_in(locale)) as album:
            album.start(wait=False)
            album.wait_for_picture(timeout=60)
            album.key("Return")
            label = frame("b0017.dat", 0, 40, 196, 40)
            album.wait_for_screen(lambda shot: harness.same_pixels(shot, label, LABEL_AT), timeout=20,
                                  what="the album screen")
            album.click(*PALETTE_SLOT_0)
            album.wait_for_screen(lambda shot: hint_shown(shot, background), timeout=20,
                                  what=f"the hint {background}")
            album.key("Return")
            album.key("q")
            self.assertEqual(album.wait_for_exit(20), 0)

    def test_a_german_desktop_gets_the_german_hint(self):
        self.check_hint("de_DE.UTF-8", "de/new_sticker.bmp")

    def test_an_unknown_language_gets_the_english_hint(self):
        self.check_hint("fi_FI.UTF-8", "new_sticker.bmp")


if __name__ == "__main__":
    unittest.main()
