"""The child lock on the real album: Quit, Q and Alt+F4 (the album's own and a window
manager's) leave the album running and C leaves the page as it is, while the Clear button
still clears; the parents' chord Ctrl+Shift+Q quits and saves, and so does the end of
the session; the pointer and the keyboard stay with the album."""

import signal
import subprocess
import time
import unittest

import harness
from album_case import AlbumCase
from album_screens import COMMANDS, centre, page_file
from print_spooler import PrintServer

TITLE = "Vellumora 6"
STICKERS = [(2, 100, 100, 0), (3, 300, 100, 1)]


def button(command):
    x, y, width, height, _ = COMMANDS[command]
    return centre((x, y, width, height))


class ChildLock(AlbumCase):
    def open_locked(self, window_manager=False):
        album = self.open_album({"save6/page01.sav": page_file(STICKERS)}, args=["--child-lock"])
        if window_manager:
            album.start_window_manager()
        self.enter_album(album)
        self.wait_for_page(album, 1, STICKERS)
        return album

    def assert_still_running(self, album, what, seconds=1.5):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.assertTrue(album.running(), f"the album ended after {what}")
            time.sleep(0.1)

    def test_a_child_can_neither_quit_nor_clear_with_a_key(self):
        album = self.open_locked()
        for what, act in (("Q", lambda: album.key("q")), ("Alt+F4", lambda: album.key("alt+F4")),
                          ("the Quit button", lambda: album.click(*button(1001))),
                          ("C", lambda: album.key("c"))):
            act()
            self.assert_still_running(album, what)
        self.wait_for_page(album, 1, STICKERS, what="the page as it was")
        # The Clear button is for the child.
        album.click(*button(1003))
        self.wait_for_page(album, 1, [], what="the page cleared by its button")
        album.key("ctrl+shift+q")
        self.assertEqual(album.wait_for_exit(15), 0)
        self.assertEqual(self.saved_page(album), [])

    def test_a_window_managers_close_does_nothing_and_the_end_of_the_session_still_ends_and_saves(self):
        album = self.open_locked(window_manager=True)
        album.key("alt+F4")
        self.assert_still_running(album, "the window manager's Alt+F4")
        album.process.send_signal(signal.SIGTERM)
        album.wait_for_exit(15)
        self.assertEqual([s[:3] + s[4:] for s in self.saved_page(album)],
                         [(i, x, y, f) for i, x, y, f in STICKERS])

    def test_the_print_dialog_takes_the_keys_while_the_lock_holds_them(self):
        album = self.open_album({"save6/page01.sav": page_file(STICKERS)}, args=["--child-lock"])
        spooler = PrintServer(album.root / "cups")
        self.addCleanup(spooler.close)
        album.extra_env.update(spooler.env, HOME=str(album.root))
        self.enter_album(album)
        album.key("p")
        subprocess.run(["xdotool", "search", "--sync", "--name", "^Print$"], env=album.env, check=True,
                       capture_output=True, timeout=30)
        harness.wait_until(lambda: focused_window(album) == "Print", 30, what="the print dialog with the keyboard")
        album.key("Return")
        harness.wait_until(lambda: "FILEPDF" in spooler.page_log(), 60, what="the printed page")
        self.assertTrue(album.running())

    def test_the_pointer_stays_inside_the_albums_window(self):
        # A window of 1024 x 768 in the middle of a larger screen, so there is room
        # outside it.
        album = self.open_album(screen=(1280, 1024), args=["--windowed", "--child-lock"])
        album.start()
        left, top = (1280 - 1024) // 2, (1024 - 768) // 2
        for target in ((1270, 1010), (5, 5), (1270, 300)):
            album.xdotool("mousemove", *target)
            x, y = album.pointer()
            self.assertTrue(left <= x < left + 1024 and top <= y < top + 768, f"{target} went to {(x, y)}")

    def test_the_keyboard_stays_with_the_album(self):
        album = self.open_album(args=["--child-lock"])
        album.start_window_manager()
        other = subprocess.Popen(["xmessage", "-title", "Another program", "another program"], env=album.env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(other.wait)
        self.addCleanup(other.kill)
        # The window manager gives the focus once it has started and framed the window,
        # which takes a while on a loaded machine.
        harness.wait_until(lambda: focused_window(album) == "Another program", 30, what="the other program")
        album.start()
        harness.wait_until(lambda: focused_window(album) == TITLE, 30, what="the album with the keyboard")
        # The album takes hold of the keyboard when it sees the focus come to it.
        time.sleep(1.0)
        # The window manager's switching key comes to the album, which keeps it.
        album.key("alt+Tab")
        time.sleep(1.0)
        self.assertEqual(focused_window(album), TITLE)
        self.assertTrue(album.running())


def focused_window(album):
    return subprocess.run(["xdotool", "getwindowfocus", "getwindowname"], env=album.env, capture_output=True,
                          text=True).stdout.strip()


if __name__ == "__main__":
    unittest.main()
