"""The Windows album's switches under Wine, read from its own command line: --version and
an unknown switch answer on the standard streams a program started from a console or a
pipe has; --help without them (as from a shortcut) shows its text in a message box; the
child lock holds against Q and the parents' chord quits; --windowed makes no display
switch."""

import io
import os
import subprocess
import time
import unittest

import wine_album  # first: it makes the harness importable
from wine_album import harness

PROGRAM = wine_album.WINDOWS_ALBUM / "vellumora.exe"
HINTS_SEEN = b"\x08\x00\x00\x00STKROPTN" + b"\x00\x06\x00\x00" + b"\x00" * 16


def corners_black(shot):
    width, height = shot.size
    return all(shot.getpixel(c) == (0, 0, 0) for c in ((0, 0), (width - 1, 0), (0, height - 1),
                                                        (width - 1, height - 1)))


class SwitchesUnderWine(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not PROGRAM.exists():
            raise unittest.SkipTest("no Windows album: run scripts/build-windows")
        wine_album.prepare_prefix()

    def tearDown(self):
        wine_album.stop_wine()

    def run_wine(self, *arguments):
        env = {**os.environ, **wine_album.WINE_ENV, "DISPLAY": ""}
        return subprocess.run(["wine", str(PROGRAM), *arguments], env=env, capture_output=True, timeout=120)

    def test_the_standard_streams_answer_version_and_an_unknown_switch(self):
        done = self.run_wine("--version")
        self.assertEqual((done.returncode, done.stdout), (0, b"Vellumora 6.0\n"))
        done = self.run_wine("--windowed", "--nonsense")
        self.assertEqual(done.returncode, 2)
        self.assertIn(b'unknown switch "--nonsense"', done.stderr)
        self.assertIn(b"Usage: vellumora", done.stderr)

    def test_help_without_standard_streams_shows_a_message_box(self):
        x = harness.XServer()
        try:
            env = {**os.environ, **wine_album.WINE_ENV, "DISPLAY": x.display}
            # Closed streams, as a program started from a shortcut has none.
            program = subprocess.Popen(f'exec wine "{PROGRAM}" --help >&- 2>&-', shell=True, env=env)

            def box_shown():
                shot = subprocess.run(["import", "-display", x.display, "-window", "root", "png:-"],
                                      env=env, capture_output=True).stdout
                if not shot:
                    return False
                picture = harness.Image.open(io.BytesIO(shot)).convert("RGB")
                # A box in the middle; the album's start screen would fill the corners.
                return picture.getbbox() is not None and corners_black(picture)
            harness.wait_until(box_shown, 60, 0.2, "the help's message box")
            self.assertIsNone(program.poll(), "the program waits for the box")

            def titled(name):
                return subprocess.run(["xdotool", "search", "--name", f"^{name}$"], env=env,
                                      capture_output=True, text=True).stdout.split()
            # The box carries the program's name; the only other box, "Error", would say a
            # data file is missing, as it is where the program was started.
            self.assertTrue(titled("Vellumora 6"))
            self.assertFalse(titled("Error"))
            subprocess.run(["xdotool", "key", "Return"], env=env, check=True)
            self.assertEqual(program.wait(30), 0)
        finally:
            x.close()

    def open_album(self, **options):
        album = wine_album.WineAlbum(files={"options6.dta": HINTS_SEEN}, **options)
        self.addCleanup(album.close)
        return album

    def test_the_child_lock_holds_against_q_and_the_chord_quits(self):
        album = self.open_album(args=["--child-lock"])
        album.start(wait=False)
        album.wait_for_picture(60)
        time.sleep(1)
        album.key("Return")
        time.sleep(3)
        album.key("q")
        time.sleep(3)
        self.assertTrue(album.running(), "Q ended the locked album")
        album.key("ctrl+shift+q")
        self.assertEqual(album.wait_for_exit(30), 0)
        self.assertTrue((album.home / "save6/page01.sav").is_file())

    def test_windowed_makes_no_display_switch(self):
        album = self.open_album(args=["--windowed"], screen=(1280, 1024))
        album.start(wait=False)
        album.wait_for_picture(60)
        time.sleep(2)
        # The screen keeps its size; the window holds a 1024 x 768 picture with its
        # frame round it, not the whole screen.
        shot = album.screenshot()
        self.assertEqual(shot.size, (1280, 1024))
        self.assertTrue(corners_black(shot), "the album covers the screen")
        box = shot.getbbox()
        self.assertGreaterEqual(box[2] - box[0], 1024)
        self.assertGreaterEqual(box[3] - box[1], 768)


if __name__ == "__main__":
    unittest.main()
