"""The album's switches on the real program: --help and --version answer and end without
a window (also where there is no display), an unknown switch ends with the help on
standard error and code 2, --windowed shows a desktop window with no display switch, and
--no-music and --no-sound leave out the tune, or the tune and the sounds."""

import array
import os
import subprocess
import time
import unittest

import harness
from album_case import AlbumCase
from album_screens import LABEL_AT, centre, frame, tab_rect

ALBUM = str(harness.ALBUM / "vellumora")
TITLE = "Vellumora 6"
LOUD = 0.02


def run_without_display(*arguments):
    env = {name: value for name, value in os.environ.items() if name not in ("DISPLAY", "WAYLAND_DISPLAY")}
    return subprocess.run([ALBUM, *arguments], env=env, capture_output=True, text=True, timeout=20)


def x_output(album, *command):
    return subprocess.run(command, env=album.env, capture_output=True, text=True, timeout=20).stdout


class TextSwitches(unittest.TestCase):
    def test_help_and_version_print_on_standard_output_and_end(self):
        for switch, must_hold in (("--help", ["Usage: vellumora", "--windowed", "--no-music", "--no-sound",
                                              "--child-lock", "hold Ctrl and Shift and press Q"]),
                                  ("/?", ["Usage: vellumora"]),
                                  ("--version", ["Vellumora 6.0"])):
            with self.subTest(switch):
                done = run_without_display(switch)
                self.assertEqual(done.returncode, 0, done.stderr)
                for text in must_hold:
                    self.assertIn(text, done.stdout)
                self.assertNotIn("display", done.stderr)
        self.assertEqual(run_without_display("--version").stdout, "Vellumora 6.0\n")

    def test_an_unknown_switch_prints_the_help_on_standard_error_and_ends_with_2(self):
        for arguments in (["--fullscreen"], ["--windowed", "extra"], ["-h"]):
            with self.subTest(arguments):
                done = run_without_display(*arguments)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertEqual(done.stdout, "")
                self.assertIn(f'unknown switch "{arguments[-1]}"', done.stderr)
                self.assertIn("Usage: vellumora", done.stderr)

    def test_help_shows_no_window_on_a_display(self):
        album = harness.Album(args=["--help"])
        try:
            album.start(wait=False)
            self.assertEqual(album.wait_for_exit(15), 0)
            self.assertIn("Usage: vellumora", album.process.stdout.read().decode())
            self.assertIsNone(album.screenshot().getbbox())
        finally:
            album.close()


class Windowed(AlbumCase):
    def window(self, album):
        found = x_output(album, "xdotool", "search", "--name", f"^{TITLE}$").split()
        self.assertEqual(len(found), 1, found)
        return found[0]

    def geometry(self, album, window):
        info = x_output(album, "xwininfo", "-id", window)
        fields = dict(line.strip().split(": ", 1) for line in info.splitlines() if ": " in line)
        return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                int(fields["Width"]), int(fields["Height"]))

    def test_a_desktop_window_of_1024_by_768_scaled_down_to_fit_with_no_display_switch(self):
        for screen, size in (((1280, 1024), (1024, 768)), ((800, 600), (800, 600))):
            with self.subTest(screen=screen):
                # Without the switch the same album covers the whole screen.
                album = self.open_album(screen=screen)
                album.start_window_manager()
                album.start()
                window = self.window(album)
                harness.wait_until(lambda: self.geometry(album, window) == (0, 0, *screen),
                                   what="a full-screen window")
                self.assertIn("FULLSCREEN", x_output(album, "xprop", "-id", window, "_NET_WM_STATE"))
                album.close()

                album = self.open_album(screen=screen, args=["--windowed"])
                album.start_window_manager()
                album.start()
                window = self.window(album)
                harness.wait_until(lambda: self.geometry(album, window)[2:] == size,
                                   what=f"a window of {size}")
                state = x_output(album, "xprop", "-id", window, "_NET_WM_STATE")
                self.assertNotIn("FULLSCREEN", state)
                extents = x_output(album, "xprop", "-id", window, "_NET_FRAME_EXTENTS")
                self.assertRegex(extents, r"= \d+, \d+, [1-9]\d*, \d+", "a frame with a caption")
                if size == (1024, 768):
                    # One window pixel per album pixel: the album screen shows unchanged.
                    x, y, _, _ = self.geometry(album, window)
                    album.key("Return")
                    label = frame("b0017.dat", 0, 40, 196, 40)
                    album.wait_for_screen(
                        lambda shot: harness.same_pixels(shot, label, (x + LABEL_AT[0], y + LABEL_AT[1])),
                        what="the album screen in the window")
                    album.key("q")
                    self.assertEqual(album.wait_for_exit(15), 0)


class Quiet(AlbumCase):
    """The tune and the sounds on SDL's disk audio driver, the tune file present."""

    def open_recorded(self, args):
        album = self.open_album(args=args)
        album.audio = "disk"
        self.output = album.root / "audio.raw"
        album.extra_env["SDL_DISKAUDIOFILE"] = str(self.output)
        self.enter_album(album)
        return album

    def loudest(self, start=0):
        data = self.output.read_bytes()[start * 4:]
        samples = array.array("f")
        samples.frombytes(data[: len(data) // 4 * 4])
        return max((abs(v) for v in samples), default=0.0)

    def floats(self):
        return self.output.stat().st_size // 4

    def listen_then_choose_a_tab(self, album):
        """What sounded during two seconds on the album screen, and after a tab's click."""
        time.sleep(2.0)
        tune = self.loudest()
        heard = self.floats()
        album.click(*centre(tab_rect(2)))
        time.sleep(0.8)
        return tune, self.loudest(heard)

    def test_each_switch_leaves_out_what_it_names(self):
        for args, tune_heard, sound_heard in (([], True, True), (["--no-music"], False, True),
                                              (["--no-sound"], False, False)):
            with self.subTest(args):
                album = self.open_recorded(args)
                tune, sound = self.listen_then_choose_a_tab(album)
                self.assertEqual(tune > LOUD, tune_heard, f"loudest before the click {tune}")
                self.assertEqual(sound > LOUD, sound_heard, f"loudest after the click {sound}")
                album.key("q")
                self.assertEqual(album.wait_for_exit(15), 0)


if __name__ == "__main__":
    unittest.main()
