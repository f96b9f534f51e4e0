"""The album on screens of other sizes than its own, with and without a window manager:
the 1024 x 768 picture covers the screen scaled and centred between black bars, exactly as
the layer's filter makes it from the data files, and a click on a scaled button acts on
that button."""

import unittest

from album_case import AlbumCase
from album_screens import START, album_screen, centre, start_screen, tab_rect
from scaled_screen import on_screen, scaled

SIZES = ((1920, 1080), (1366, 768), (1280, 1024), (800, 600))


class ScreenSizes(AlbumCase):
    def check_screens(self, size, window_manager):
        album = self.open_album(screen=size)
        if window_manager:
            album.start_window_manager()
        album.start()
        expected = scaled(start_screen(), size).tobytes()
        album.wait_for_screen(lambda shot: shot.tobytes() == expected, what=f"the start screen at {size}")

        album.click(*on_screen(centre(START), size))
        expected = scaled(album_screen(1), size).tobytes()
        album.wait_for_screen(lambda shot: shot.tobytes() == expected, what=f"the album screen at {size}")

        album.click(*on_screen(centre(tab_rect(2)), size))
        # Off the tab, which shows its hover look while the pointer is over it.
        album.move(*on_screen((512, 384), size))
        expected = scaled(album_screen(1, current_set=2), size).tobytes()
        album.wait_for_screen(lambda shot: shot.tobytes() == expected, what=f"set 2 at {size}")
        album.close()

    def test_without_a_window_manager_the_album_covers_any_screen(self):
        for size in SIZES:
            with self.subTest(size=size):
                self.check_screens(size, window_manager=False)

    def test_under_a_window_manager_the_album_covers_any_screen(self):
        for size in SIZES:
            with self.subTest(size=size):
                self.check_screens(size, window_manager=True)


if __name__ == "__main__":
    unittest.main()
