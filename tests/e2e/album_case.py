"""A test case that runs the real album: opening it in a fresh home folder, entering the
album screen, closing the hint dialogs, and reading what it saved."""

import struct
import time
import unittest

import harness
from album_screens import (LABEL_AT, dialog_shown, frame, page_of, page_picture,
                           read_page_file)


def options_file(flip=1, remove=1, new_sticker=1, move=1):
    return (struct.pack("<i", 8) + b"STKROPTN"
            + struct.pack("<5i", 1536, flip, remove, new_sticker, move))


# Every hint already seen: the tests that are not about hints see no dialog.
HINTS_SEEN = options_file(0, 0, 0, 0)


class AlbumCase(unittest.TestCase):
    def open_album(self, files=None, missing=(), hints_seen=True, screen=harness.SCREEN, env=None, args=()):
        files = dict(files or {})
        if hints_seen:
            files.setdefault("options6.dta", HINTS_SEEN)
        album = harness.Album(missing=missing, files=files, screen=screen, env=env, args=args)
        self.addCleanup(album.close)
        return album

    @staticmethod
    def move(album, x, y):
        album.move(x, y)

    @staticmethod
    def click(album, x, y, button=1):
        album.click(x, y, button)

    def enter_album(self, album, start=True):
        """Starts the album (unless it runs) and chooses Start with Return; waits for page 1."""
        if start:
            album.start()
        album.key("Return")
        label = frame("b0017.dat", 0, 40, 196, 40)
        return album.wait_for_screen(lambda shot: harness.same_pixels(shot, label, LABEL_AT),
                                     what="the album screen on page 1")

    def wait_for_page(self, album, page, stickers=(), what="the page"):
        expected = page_picture(page, stickers).tobytes()
        return album.wait_for_screen(lambda shot: page_of(shot).tobytes() == expected, what=what)

    def wait_for_dialog(self, album, background):
        return album.wait_for_screen(lambda shot: dialog_shown(shot, background),
                                     what=f"the dialog {background}")

    def close_dialog(self, album, background):
        self.wait_for_dialog(album, background)
        album.key("Return")
        album.wait_for_screen(lambda shot: not dialog_shown(shot, background),
                              what=f"the dialog {background} to close")

    def assert_no_dialog(self, album, background, seconds=1.0):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.assertFalse(dialog_shown(album.screenshot(), background), background)
            time.sleep(0.1)

    def quit(self, album):
        album.key("q")
        self.assertEqual(album.wait_for_exit(15), 0)

    def saved_page(self, album, name="save6/page01.sav"):
        return read_page_file(album.file(name))
