"""The hint and information dialogs in the real album: closed with a click on OK (which
shows its pressed picture while the button is held) and with Escape, opened while a
peeled sticker hangs on the pointer, and the buttons' looks once a dialog has closed."""

import unittest

import harness
from album_case import AlbumCase, options_file
from album_screens import (COMMANDS, DIALOG_AT, LABEL_AT, OK_AT, centre, centred, dialog_shown,
                           frame, palette_rect, resource_picture)

OK_ON_SCREEN = (DIALOG_AT[0] + OK_AT[0], DIALOG_AT[1] + OK_AT[1])


def ok_pressed(shot):
    return harness.same_pixels(shot, resource_picture("ok_down.bmp"), OK_ON_SCREEN)


def shows_frame(shot, name, frame_rect, at):
    return harness.same_pixels(shot, frame(name, *frame_rect), at)


class Dialogs(AlbumCase):
    def click_ok(self, album, background):
        """Presses OK, sees its pressed picture, releases it, and waits for the dialog to go."""
        self.wait_for_dialog(album, background)
        self.move(album, OK_ON_SCREEN[0] + 64, OK_ON_SCREEN[1] + 25)
        album.press()
        album.wait_for_screen(ok_pressed, what="the OK button pressed")
        album.release()
        album.wait_for_screen(lambda shot: not dialog_shown(shot, background) and not ok_pressed(shot),
                              what=f"the dialog {background} to close")

    def test_a_hint_opened_while_a_sticker_hangs_takes_the_click_on_its_ok(self):
        album = self.open_album({"options6.dta": options_file(flip=1, remove=0, new_sticker=0, move=1)},
                                hints_seen=False)
        self.enter_album(album)
        self.click(album, *centre(palette_rect(0)))
        self.move(album, 400, 300)
        at = centred(0, (310, 210))
        self.wait_for_page(album, 1, [(0, *at, 0)], what="the sticker on the pointer")

        album.key("f")
        self.click_ok(album, "flip_sticker.bmp")
        # The click did not reach the page: nothing was stuck down under the dialog, so
        # the move hint does not open, and the sticker stays where it hung.
        self.assert_no_dialog(album, "move_sticker.bmp")
        self.wait_for_page(album, 1, [(0, *at, 0)], what="the sticker where it hung")
        # Its palette button is no longer chosen, and the flip tool shows latched.
        album.wait_for_screen(
            lambda shot: shows_frame(shot, "b0101.dat", (0, 0, 60, 60), palette_rect(0)[:2])
            and shows_frame(shot, "b0003.dat", (0, 60, 64, 60), COMMANDS[1004][:2]),
            what="the palette button normal and the flip tool latched")
        self.quit(album)
        self.assertEqual(self.saved_page(album), [(0, *at, 11, 0)])
        self.assertEqual(album.file("options6.dta"), options_file(0, 0, 0, 1))

    def test_a_tool_chosen_by_its_button_shows_latched_once_its_hint_closes(self):
        album = self.open_album({"options6.dta": options_file(flip=0, remove=1, new_sticker=0, move=0)},
                                hints_seen=False)
        self.enter_album(album)
        self.click(album, *centre(COMMANDS[1005][:4]))
        self.click_ok(album, "remove_sticker.bmp")
        album.wait_for_screen(lambda shot: shows_frame(shot, "b0016.dat", (0, 60, 64, 60), COMMANDS[1005][:2]),
                              what="the remove tool latched")
        self.assertEqual(album.file("options6.dta"), options_file(0, 0, 0, 0))

    def test_escape_closes_a_dialog_and_the_album_answers_again(self):
        album = self.open_album()
        self.enter_album(album)
        album.key("i")
        self.wait_for_dialog(album, "about.bmp")
        album.key("Escape")
        album.wait_for_screen(lambda shot: not dialog_shown(shot, "about.bmp"), what="the dialog to close")
        self.wait_for_page(album, 1, what="the page drawn again where the dialog stood")
        album.key("Down")
        album.wait_for_screen(lambda shot: shows_frame(shot, "b0017.dat", (0, 80, 196, 40), LABEL_AT),
                              what="the next page's label")


if __name__ == "__main__":
    unittest.main()
