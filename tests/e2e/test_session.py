"""Closing the real album and the end of its session: Alt+F4 in a hint dialog and on the
album screen, the signals of a log-off, a shut-down and Ctrl+C whatever is open, and the
X display going away. Each time the page file must hold the stickers placed."""

import signal
import time
import unittest

import harness
from album_case import AlbumCase, options_file
from album_screens import (COMMANDS, centre, centred, dialog_shown, on_screen, opaque_point,
                           page_file, palette_rect)
from print_spooler import PrintServer


def ended_within(album, seconds):
    """The album's exit status, waiting at most `seconds` for it."""
    deadline = time.monotonic() + seconds
    while album.running():
        if time.monotonic() > deadline:
            raise AssertionError(f"the album still runs {seconds} s later")
        time.sleep(0.05)
    return album.process.returncode


class Closing(AlbumCase):
    def test_alt_f4_closes_a_hint_dialog_like_escape_and_on_the_album_screen_closes_the_album(self):
        album = self.open_album(hints_seen=False)
        self.enter_album(album)
        self.click(album, *centre(palette_rect(0)))
        self.wait_for_dialog(album, "new_sticker.bmp")
        album.key("alt+F4")
        album.wait_for_screen(lambda shot: not dialog_shown(shot, "new_sticker.bmp"),
                              what="the hint to close")
        # The album goes on: the sticker hangs on the pointer and sticks down.
        self.move(album, 400, 300)
        at = centred(0, (310, 210))
        self.wait_for_page(album, 1, [(0, *at, 0)], what="the sticker on the pointer")
        self.click(album, 400, 300)
        self.close_dialog(album, "move_sticker.bmp")
        # Alt+F4 while a button is held closes the album, not the button.
        self.move(album, *centre(COMMANDS[1003][:4]))
        album.press()
        album.key("alt+F4")
        self.assertEqual(ended_within(album, 5), 0)
        self.assertEqual(self.saved_page(album), [(0, *at, 11, 0)])


class SessionEnd(AlbumCase):
    PLACED = (0, 100, 100, 0)

    def peel_and_hold(self, album):
        """Peels sticker 1 and carries it to (600, 400); the record it is saved as."""
        self.click(album, *centre(palette_rect(1)))
        self.move(album, 600, 400)
        new = (1, *centred(1, (510, 310)), 0)
        self.wait_for_page(album, 1, [self.PLACED, new], what="the peeled sticker")
        return [(0, 100, 100, 12, 0), (1, *new[1:3], 11, 0)]

    def hint_open(self, album):
        saved = self.peel_and_hold(album)
        self.click(album, 600, 400)
        self.wait_for_dialog(album, "move_sticker.bmp")
        return saved

    def print_dialog_open(self, album):
        saved = self.peel_and_hold(album)
        self.click(album, 600, 400)
        album.key("p")
        album.xdotool("search", "--sync", "--name", "^Print$")
        return saved

    def dragged(self, album):
        grab = opaque_point(self.PLACED)
        self.move(album, *on_screen(grab))
        album.press()
        self.move(album, on_screen(grab)[0] + 200, on_screen(grab)[1] + 100)
        moved = (0, *centred(0, (grab[0] + 200, grab[1] + 100)), 0)
        self.wait_for_page(album, 1, [moved], what="the dragged sticker")
        return [(0, *moved[1:3], 11, 0)]

    def test_a_signal_saves_the_page_whatever_is_open_and_ends_the_album(self):
        # A sticker carried or dragged at the end stays where it hangs.
        cases = [
            ("SIGTERM, the move hint open", signal.SIGTERM, self.hint_open),
            ("SIGHUP, a peeled sticker carried", signal.SIGHUP, self.peel_and_hold),
            ("SIGINT, a sticker dragged", signal.SIGINT, self.dragged),
            ("SIGTERM, the print dialog open", signal.SIGTERM, self.print_dialog_open),
        ]
        for name, number, situation in cases:
            with self.subTest(name):
                hints = options_file(0, 0, 0, 1 if situation == self.hint_open else 0)
                album = self.open_album({"save6/page01.sav": page_file([self.PLACED]),
                                         "options6.dta": hints}, hints_seen=False)
                spooler = PrintServer(album.root / "cups")
                self.addCleanup(spooler.close)
                album.extra_env.update(spooler.env, HOME=str(album.root))
                self.enter_album(album)
                self.wait_for_page(album, 1, [self.PLACED])
                expected = situation(album)
                album.process.send_signal(number)
                self.assertEqual(ended_within(album, 2), -number)
                self.assertEqual(self.saved_page(album), expected)
                self.assertEqual(album.file("options6.dta"), hints)

    def test_a_signal_at_the_start_up_message_box_ends_the_album_and_leaves_the_pages_alone(self):
        page = page_file([self.PLACED])
        album = self.open_album({"save6/page01.sav": page}, missing=["data6/b0101.dat"])
        album.start()
        album.process.send_signal(signal.SIGTERM)
        self.assertEqual(ended_within(album, 2), -signal.SIGTERM)
        self.assertEqual(album.file("save6/page01.sav"), page)

    def test_the_album_saves_and_ends_when_its_display_goes_away(self):
        album = self.open_album()
        self.enter_album(album)
        self.click(album, *centre(palette_rect(1)))
        self.click(album, 600, 400)
        new = (1, *centred(1, (510, 310)), 0)
        self.wait_for_page(album, 1, [new], what="the stuck sticker")
        album.x.process.kill()
        album.x.process.wait()
        status = ended_within(album, 5)
        self.assertNotEqual(status, 0)
        self.assertGreater(status, 0, "ended by a signal")
        self.assertEqual(self.saved_page(album), [(1, *new[1:3], 11, 0)])
        # The next session's album is the first copy again, on a new display.
        album.close_pipes()
        album.x = harness.XServer()
        self.enter_album(album)
        self.wait_for_page(album, 1, [new], what="the saved sticker after the restart")
        self.quit(album)


if __name__ == "__main__":
    unittest.main()
