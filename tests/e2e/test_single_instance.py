"""A second copy of the album brings the first one forward: over another program's window
that covers it and has the keyboard, out of the minimised state under a window manager,
and not at all while the first copy has no window of its own yet. Each time the second
copy ends at once with code 0. Where there is no private folder to tell copies apart the
album says so and does not start."""

import os
import subprocess
import time
import unittest

import harness
from album_case import AlbumCase
from album_screens import LABEL_AT, frame

TITLE = "Vellumora 6"
COVER_TITLE = "cover"
# Far below the time one unanswered request to the first copy costs.
AT_ONCE = 3.0


def label(page):
    return frame("b0017.dat", 0, 40 * page, 196, 40)


def shows_page(shot, page):
    return harness.same_pixels(shot, label(page), LABEL_AT)


def x_query(album, *command):
    return subprocess.run(list(command), env=album.env, check=True, capture_output=True,
                          text=True).stdout


def top_level_windows(album):
    """The root window's mapped children as window ids, the topmost first (the order
    xwininfo lists them in)."""
    ids = []
    for line in x_query(album, "xwininfo", "-root", "-children").splitlines():
        words = line.split()
        if words and words[0].startswith("0x"):
            window = int(words[0], 16)
            state = x_query(album, "xwininfo", "-id", str(window))
            if "Map State: IsViewable" in state:
                ids.append(window)
    return ids


def window_named(album, title):
    found = x_query(album, "xdotool", "search", "--sync", "--name", f"^{title}$").split()
    return int(found[0])


def window_state(album, window):
    """The window manager's state of a window: "Normal" or "Iconic"."""
    for line in x_query(album, "xprop", "-id", str(window), "WM_STATE").splitlines():
        if "window state:" in line:
            return line.split(":", 1)[1].strip()
    return None


def focus(album):
    return int(x_query(album, "xdotool", "getwindowfocus").strip())


class SingleInstance(AlbumCase):
    def second_copy(self, album):
        """Starts a second copy and checks that it ends at once with code 0."""
        started = time.monotonic()
        second = album.spawn()
        try:
            code = second.wait(15)
        finally:
            second.stdout.close()
            second.stderr.close()
        self.assertEqual(code, 0)
        self.assertLess(time.monotonic() - started, AT_ONCE)

    def cover(self, album):
        """Maps another program's window over the whole screen and gives it the keyboard,
        as if the user had gone to another program; returns its window."""
        program = subprocess.Popen(
            ["xmessage", "-title", COVER_TITLE, "-geometry", "1024x768+0+0", COVER_TITLE],
            env=album.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(program.wait)
        self.addCleanup(program.kill)
        window = window_named(album, COVER_TITLE)
        harness.wait_until(lambda: top_level_windows(album)[:1] == [window], what="the cover on top")
        album.xdotool("windowfocus", "--sync", window)
        self.assertEqual(focus(album), window)
        return window

    def window_manager(self, album):
        """Runs a window manager in the album's X server; waits until it manages it."""
        env = dict(album.env, HOME=str(album.root), XDG_CONFIG_HOME=str(album.root / "config"))
        manager = subprocess.Popen(["openbox", "--sm-disable"], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(manager.wait)
        self.addCleanup(manager.terminate)
        harness.wait_until(
            lambda: "window id" in x_query(album, "xprop", "-root", "_NET_SUPPORTING_WM_CHECK"),
            what="the window manager")

    def test_a_second_copy_raises_a_covered_first_copy_and_gives_it_the_keyboard(self):
        album = self.open_album()
        album_screen = self.enter_album(album)
        window = window_named(album, TITLE)
        cover = self.cover(album)
        self.assertFalse(shows_page(album.screenshot(), 1))
        # The keyboard is the cover's: a page turn does not reach the album.
        album.key("Next")

        self.second_copy(album)
        harness.wait_until(lambda: top_level_windows(album)[:2] == [window, cover],
                           what="the album above the cover")
        # The album shows exactly what it showed before it was covered.
        album.wait_for_screen(lambda shot: shot.tobytes() == album_screen.tobytes(),
                              what="the album screen as it was")
        self.assertEqual(focus(album), window)
        self.assertTrue(album.running())
        album.key("Next")
        album.wait_for_screen(lambda shot: shows_page(shot, 2), what="page 2")

    def test_a_second_copy_restores_a_minimised_first_copy(self):
        album = self.open_album()
        self.window_manager(album)
        album_screen = self.enter_album(album)
        window = window_named(album, TITLE)
        album.xdotool("windowminimize", "--sync", window)
        harness.wait_until(lambda: window_state(album, window) == "Iconic", what="the album minimised")
        self.assertFalse(shows_page(album.screenshot(), 1))

        self.second_copy(album)
        harness.wait_until(lambda: window_state(album, window) == "Normal", what="the album restored")
        album.wait_for_screen(lambda shot: shot.tobytes() == album_screen.tobytes(),
                              what="the album screen as it was")
        harness.wait_until(lambda: focus(album) == window, what="the album with the keyboard")
        album.key("Next")
        album.wait_for_screen(lambda shot: shows_page(shot, 2), what="page 2")

    def test_a_second_copy_before_the_first_has_its_window_changes_nothing(self):
        # A missing data file holds the first copy in its message box, inside the
        # creation of its main window, before it can store that window for other copies.
        album = self.open_album(missing=["data6/b0101.dat"])
        album.start()
        window = window_named(album, TITLE)
        cover = self.cover(album)
        windows = top_level_windows(album)
        self.assertEqual(windows, [cover, window])
        before = album.screenshot()

        self.second_copy(album)
        # Let a wrongly raised window show before looking.
        time.sleep(0.5)
        self.assertEqual(top_level_windows(album), windows)
        self.assertEqual(focus(album), cover)
        self.assertEqual(album.screenshot().tobytes(), before.tobytes())
        self.assertTrue(album.running())
        # The box is still the first copy's: answering it ends that copy.
        album.xdotool("windowraise", window)
        album.xdotool("windowfocus", "--sync", window)
        album.key("Return")
        self.assertEqual(album.wait_for_exit(10), 0)

    @unittest.skipUnless(os.getuid() == 0, "making a folder of another user needs root")
    def test_without_a_private_folder_for_copies_the_album_says_so_and_changes_nothing(self):
        album = self.open_album()
        options = album.file("options6.dta")
        # The session's runtime folder is open to everyone, and another local user made
        # the fallback folder first.
        album.runtime.chmod(0o777)
        temporary = album.root / "temporary"
        fallback = temporary / f"vellumora-{os.getuid()}"
        fallback.mkdir(parents=True)
        os.chown(fallback, 54321, -1)
        album.extra_env["TMPDIR"] = str(temporary)

        album.start()
        left, top, right, bottom = album.screenshot().getbbox()
        # Only a box: the album's window was never made.
        self.assertLess(right - left, 1024)
        self.assertLess(bottom - top, 768)
        album.key("Return")
        self.assertEqual(album.wait_for_exit(10), 0)
        self.assertFalse((album.home / "save6").exists())
        self.assertEqual(album.file("options6.dta"), options)
        self.assertEqual(list(fallback.iterdir()), [])


if __name__ == "__main__":
    unittest.main()
