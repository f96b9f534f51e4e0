"""The two screens as the album shows them, pixel by pixel against its data files: the
start screen, the album screen on page 1, and a saved page shown in its stacking order."""

import unittest

import harness
from album_case import AlbumCase
from album_screens import START, album_screen, frame, page_file, page_of, page_picture, start_screen


class Screens(AlbumCase):
    def test_start_screen_shows_the_tiled_backdrop_the_title_and_the_start_button(self):
        album = self.open_album()
        album.start()
        expected = start_screen()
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
