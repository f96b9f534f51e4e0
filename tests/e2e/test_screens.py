"""The two screens as the album shows them, pixel by pixel against its data files: the
start screen, the album screen on page 1, and a saved page shown in its stacking order."""

import unittest

from PIL import Image

import harness
from album_case import AlbumCase
from album_screens import (COMMANDS, LABEL_AT, PAGE, START, TITLE_AT, data_picture, frame, page_file,
                           page_of, page_picture, palette_rect, tab_rect)


def album_screen(page, stickers=(), current_set=1):
    """The whole album screen: bars, page label, buttons in their first looks, the page."""
    screen = Image.new("RGB", (1024, 768))
    screen.paste(frame("m0006.dat", 0, 0, 1024, 90), (0, 0))
    screen.paste(frame("m0006.dat", 0, 90, 1024, 90), (0, 678))
    screen.paste(frame("m0003.dat", 0, 0, 90, 588), (0, 90))
    screen.paste(frame("m0003.dat", 90, 0, 90, 588), (934, 90))
    screen.paste(frame("b0017.dat", 0, 40 * page, 196, 40), LABEL_AT)
    for x, y, width, height, face in COMMANDS.values():
        screen.paste(frame(f"b{face:04}.dat", 0, 0, width, height), (x, y))
    for set_number in range(1, 9):
        pressed = 65 if set_number == current_set else 0
        screen.paste(frame(f"b{set_number + 3:04}.dat", 0, pressed, 60, 65), tab_rect(set_number)[:2])
    for slot in range(28):
        screen.paste(frame(f"b{current_set:02}{slot + 1:02}.dat", 0, 0, 60, 60), palette_rect(slot)[:2])
    screen.paste(page_picture(page, stickers), PAGE[:2])
    return screen


class Screens(AlbumCase):
    def test_start_screen_shows_the_tiled_backdrop_the_title_and_the_start_button(self):
        album = self.open_album()
        album.start()
        expected = Image.new("RGB", (1024, 768))
        tile = data_picture("m0001.dat").crop((0, 0, 8, 8))
        for y in range(0, 768, 8):
            for x in range(0, 1024, 8):
                expected.paste(tile, (x, y))
        expected.paste(frame("m0005.dat", 0, 0, 460, 468), TITLE_AT)
        expected.paste(frame("b0013.dat", 0, 0, 124, 50), START[:2])
        shot = album.wait_for_screen(lambda shot: shot.tobytes() == expected.tobytes(),
                                     what="the start screen")
        self.assertTrue(harness.same_pixels(shot, frame("b0013.dat", 0, 0, 124, 50), START[:2]))

    def test_return_opens_the_album_screen_on_page_1_with_set_1(self):
        album = self.open_album()
        self.enter_album(album)
        expected = album_screen(1)
        album.wait_for_screen(lambda shot: shot.tobytes() == expected.tobytes(), what="the album screen")

    def test_a_saved_page_appears_in_its_stacking_order(self):
        # Back to front: a sticker drawn mirrored, one with its own mirrored picture, and
        # a plain one over both; the corners stay in front of all.
        stickers = [(0, 40, 30, 1), (1, 70, 50, 1), (30, 60, 20, 0), (57, 790, 540, 0)]
        album = self.open_album({"save6/page01.sav": page_file(stickers)})
        self.enter_album(album)
        shot = self.wait_for_page(album, 1, stickers, what="the saved stickers")
        # The order matters where they overlap.
        plain_on_top = page_picture(1, [stickers[1], stickers[0], stickers[2], stickers[3]])
        self.assertNotEqual(page_of(shot).tobytes(), plain_on_top.tobytes())


if __name__ == "__main__":
    unittest.main()
