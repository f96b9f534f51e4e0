"""The Windows album at the end of the session, under Wine: `wineboot --end-session`
sends every top-level window WM_QUERYENDSESSION and WM_ENDSESSION and then ends the
program, as a log-off does on Windows. The sticker stuck since the page was last left
must be in the page file afterwards."""

import subprocess
import time
import unittest

import wine_album  # first: it makes the harness importable
from album_case import HINTS_SEEN
from album_screens import centred, read_page_file
from test_album_under_wine import ON_PAGE, PALETTE_SLOT_0, settled


class SessionEndUnderWine(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not (wine_album.WINDOWS_ALBUM / "vellumora.exe").exists():
            raise unittest.SkipTest("no Windows album: run scripts/build-windows")

    def test_the_end_of_the_session_saves_the_page(self):
        wine_album.prepare_prefix()
        with wine_album.WineAlbum(files={"options6.dta": HINTS_SEEN}) as album:
            album.start(wait=False)
            album.wait_for_picture(timeout=60)
            album.key("Return")
            settled(album)
            album.click(*PALETTE_SLOT_0)
            album.move(*ON_PAGE)
            settled(album)
            album.xdotool("click", 1)
            settled(album)
            subprocess.run(["wineboot", "--end-session"], env=album.env, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
            deadline = time.monotonic() + 20
            while album.running() and time.monotonic() < deadline:
                time.sleep(0.1)
            self.assertFalse(album.running(), "the album outlived its session")
            page = (ON_PAGE[0] - 90, ON_PAGE[1] - 90)
            self.assertEqual(read_page_file(album.file("save6/page01.sav")),
                             [(0, *centred(0, page), 11, 0)])


if __name__ == "__main__":
    unittest.main()
