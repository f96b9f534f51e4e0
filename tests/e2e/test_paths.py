"""File names on a system whose paths use slashes: a home folder with a backslash in its
name is the album's home like any other, and the box for a file missing there names that
file."""

import unittest

from album_case import AlbumCase
from album_screens import centre, page_file, palette_rect

HOME = "Tom\\Album"


class Paths(AlbumCase):
    def test_a_home_folder_with_a_backslash_in_its_name_starts_and_keeps_its_pages(self):
        album = self.open_album({"save6/page01.sav": page_file([(5, 200, 200, 0)])})
        album.home = album.home.rename(album.root / HOME)
        self.enter_album(album)
        self.click(album, *centre(palette_rect(3)))
        self.click(album, 500, 400)
        self.quit(album)
        self.assertEqual([s[0] for s in self.saved_page(album)], [5, 3])
        # Nothing went where the name split at its backslash would lead.
        self.assertEqual(sorted(p.name for p in album.root.iterdir()), sorted([HOME, "runtime"]))

    def test_in_such_a_home_the_box_names_the_file_that_is_missing(self):
        boxes = []
        for missing in ("data6/b0101.dat", "data6/s0101.dat"):
            album = self.open_album(missing=[missing])
            album.home = album.home.rename(album.root / HOME)
            album.start()
            shot = album.screenshot()
            left, top, right, bottom = shot.getbbox()
            self.assertLess(right - left, 1024)  # only the box, no album window
            boxes.append(shot.crop((left, top, right, bottom)).tobytes())
            album.key("Return")
            self.assertEqual(album.wait_for_exit(10), 0)
            # The home folder's own check made save6 there, and nothing anywhere else.
            self.assertTrue((album.home / "save6").is_dir())
            self.assertEqual(sorted(p.name for p in album.root.iterdir()), sorted([HOME, "runtime"]))
        # Every file before the missing one was found: the two boxes name different files.
        self.assertNotEqual(boxes[0], boxes[1])

if __name__ == "__main__":
    unittest.main()
