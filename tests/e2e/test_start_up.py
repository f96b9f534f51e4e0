"""Starting and ending the album: the missing-file box, a second copy, the options file
of a first run, and Q, which saves the page and ends the program."""

import unittest

import harness
from album_case import AlbumCase, options_file
from album_screens import frame, page_file, palette_rect, centre, LABEL_AT


def box_area(shot):
    """The part of the screen that is not black: the box, when it is all there is."""
    return shot.getbbox()


class StartUp(AlbumCase):
    def missing_file_box(self, album):
        """Starts the album; returns the screen with its one box, and checks that the box
        ends the program without anything else on the screen."""
        album.start()
        shot = album.screenshot()
        album.key("Return")
        self.assertEqual(album.wait_for_exit(10), 0)
        # The program never wrote its options: it ended while its window was being made.
        self.assertFalse((album.home / "options6.dta").exists())
        # It leaves the display as it found it.
        self.assertIsNone(album.screenshot().getbbox())
        return shot

    def test_a_missing_data_file_ends_the_album_with_one_box_naming_it(self):
        album = self.open_album(missing=["data6/b0101.dat"], hints_seen=False)
        first = self.missing_file_box(album)
        area = box_area(first)
        left, top, right, bottom = area
        # Only a box: no album window was shown behind it.
        self.assertLess(right - left, 1024)
        self.assertLess(bottom - top, 768)
        box = first.crop(area).tobytes()
        # The first file missing in the check's order is the one named: a later one
        # missing too changes nothing, another one alone changes the text.
        m0003 = album.home / "data6" / "m0003.dat"
        target = m0003.readlink()
        m0003.unlink()
        self.assertEqual(self.missing_file_box(album).crop(area).tobytes(), box)
        (album.home / "data6" / "b0101.dat").symlink_to(harness.ALBUM / "data6" / "b0101.dat")
        other = self.missing_file_box(album)
        self.assertNotEqual(other.crop(box_area(other)).tobytes(), box)
        # The file is named by its full path: a home folder with a longer name makes the
        # box larger.
        longer = album.root / ("home-with-a-longer-name-" + "x" * 60)
        album.home = album.home.rename(longer)
        larger = box_area(self.missing_file_box(album))
        self.assertGreater((larger[2] - larger[0]) * (larger[3] - larger[1]),
                           (area[2] - area[0]) * (area[3] - area[1]))
        # With every file back the album starts.
        (album.home / "data6" / "m0003.dat").symlink_to(target)
        album.start()
        self.assertTrue(album.running())

    def test_a_second_copy_ends_at_once_and_the_first_goes_on(self):
        album = self.open_album()
        self.enter_album(album)
        before = album.screenshot()
        second = album.spawn()
        try:
            self.assertEqual(second.wait(10), 0)
        finally:
            second.stdout.close()
            second.stderr.close()
        self.assertTrue(album.running())
        self.assertEqual(album.screenshot().tobytes(), before.tobytes())
        # The first copy still answers.
        album.key("Next")
        label = frame("b0017.dat", 0, 80, 196, 40)
        album.wait_for_screen(lambda shot: harness.same_pixels(shot, label, LABEL_AT), what="page 2")

    def test_the_first_run_writes_the_options_file_with_every_hint_to_show(self):
        album = self.open_album(hints_seen=False)
        album.start()
        harness.wait_until(lambda: (album.home / "options6.dta").exists(), what="the options file")
        self.assertEqual(album.file("options6.dta"), options_file(1, 1, 1, 1))
        self.assertEqual(len(album.file("options6.dta")), 32)

    def test_q_saves_the_page_and_ends_the_album(self):
        album = self.open_album({"save6/page01.sav": page_file([(5, 200, 200, 0)])})
        self.enter_album(album)
        self.click(album, *centre(palette_rect(3)))
        self.click(album, 500, 400)
        self.quit(album)
        stickers = self.saved_page(album)
        self.assertEqual([s[0] for s in stickers], [5, 3])
        self.assertEqual([s[3] for s in stickers], [12, 11])


if __name__ == "__main__":
    unittest.main()
