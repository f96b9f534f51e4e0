"""Peeling stickers in the real album: carrying and sticking with the first-time hints,
putting back, the sticker-set tabs and the limit of 100 stickers. Each result is checked
on the screen and in the save file."""

import unittest

import harness
from album_case import AlbumCase, options_file
from album_screens import centre, centred, frame, page_file, palette_rect, tab_rect


class Stickers(AlbumCase):
    def test_a_peeled_sticker_is_carried_and_stuck_with_its_hints_shown_once(self):
        album = self.open_album(hints_seen=False)
        self.enter_album(album)
        self.click(album, *centre(palette_rect(0)))
        self.close_dialog(album, "new_sticker.bmp")
        self.move(album, 400, 300)
        at = centred(0, (310, 210))
        self.wait_for_page(album, 1, [(0, *at, 0)], what="the sticker on the pointer")
        self.click(album, 400, 300)
        self.close_dialog(album, "move_sticker.bmp")
        self.quit(album)
        self.assertEqual(self.saved_page(album), [(0, *at, 11, 0)])
        self.assertEqual(album.file("options6.dta"), options_file(1, 1, 0, 0))

        # After a restart neither hint shows again.
        self.enter_album(album)
        self.click(album, *centre(palette_rect(1)))
        self.assert_no_dialog(album, "new_sticker.bmp")
        self.move(album, 700, 500)
        second = centred(1, (610, 410))
        self.wait_for_page(album, 1, [(0, *at, 0), (1, *second, 0)], what="the second sticker")
        self.click(album, 700, 500)
        self.assert_no_dialog(album, "move_sticker.bmp")
        self.quit(album)
        self.assertEqual(self.saved_page(album), [(0, *at, 12, 0), (1, *second, 11, 0)])

    def test_the_tool_hints_show_once(self):
        album = self.open_album({"options6.dta": options_file(1, 1, 0, 0)}, hints_seen=False)
        self.enter_album(album)
        album.key("f")
        self.close_dialog(album, "flip_sticker.bmp")
        album.key("r")
        self.close_dialog(album, "remove_sticker.bmp")
        album.key("f")
        self.assert_no_dialog(album, "flip_sticker.bmp")
        album.key("r")
        self.assert_no_dialog(album, "remove_sticker.bmp")
        self.assertEqual(album.file("options6.dta"), options_file(0, 0, 0, 0))

    def test_a_right_click_puts_a_peeled_sticker_back(self):
        album = self.open_album()
        self.enter_album(album)
        self.click(album, *centre(palette_rect(0)))
        self.move(album, 400, 300)
        self.wait_for_page(album, 1, [(0, *centred(0, (310, 210)), 0)], what="the carried sticker")
        self.click(album, 400, 300, button=3)
        self.wait_for_page(album, 1, [], what="the page without it")
        self.quit(album)
        self.assertEqual(album.file("save6/page01.sav"), page_file([]))

    def test_a_peeled_sticker_clicked_down_off_the_page_stays_on_its_edge(self):
        # A double click on a palette button sticks the sticker down before the pointer
        # moves; a child who changes their mind clicks the top bar. Either way the
        # sticker stays on the page's nearest edge, never out of sight beyond it.
        album = self.open_album()
        self.enter_album(album)
        self.move(album, *centre(palette_rect(0)))
        album.xdotool("click", "--repeat", 2, "--delay", 80, 1)
        first = (0, *centred(0, (0, 49)), 0)
        self.wait_for_page(album, 1, [first], what="the double-clicked sticker on the left edge")
        self.click(album, *centre(palette_rect(1)))
        self.move(album, 400, 300)
        self.click(album, 1000, 20)
        second = (1, *centred(1, (844, 0)), 0)
        self.wait_for_page(album, 1, [first, second], what="the sticker on the page's corner")
        self.quit(album)
        self.assertEqual(self.saved_page(album), [(*first[:3], 12, 0), (*second[:3], 11, 0)])

    def test_a_tab_shows_its_set_on_the_palette_and_peels_from_it(self):
        album = self.open_album()
        self.enter_album(album)
        self.click(album, *centre(tab_rect(3)))

        def set_3_shown(shot):
            faces = all(harness.same_pixels(shot, frame(f"b03{slot + 1:02}.dat", 0, 0, 60, 60),
                                            palette_rect(slot)[:2]) for slot in range(28))
            tabs = (harness.same_pixels(shot, frame("b0006.dat", 0, 65, 60, 65), tab_rect(3)[:2])
                    and harness.same_pixels(shot, frame("b0004.dat", 0, 0, 60, 65), tab_rect(1)[:2]))
            return faces and tabs
        album.wait_for_screen(set_3_shown, what="set 3 on the palette")
        self.click(album, *centre(palette_rect(0)))
        self.click(album, 400, 300)
        self.quit(album)
        self.assertEqual(self.saved_page(album), [(56, *centred(56, (310, 210)), 11, 0)])

    def test_a_page_with_100_stickers_takes_no_more(self):
        stickers = [(k % 224, 20 + 8 * (k % 100), 40 + 4 * (k % 100), 0) for k in range(100)]
        album = self.open_album({"save6/page01.sav": page_file(stickers)})
        self.enter_album(album)
        self.click(album, *centre(palette_rect(0)))
        self.close_dialog(album, "no_more.bmp")
        # Nothing hangs on the pointer, and a click on empty page sticks nothing.
        self.move(album, 790, 190)
        self.wait_for_page(album, 1, stickers, what="the full page without a new sticker")
        self.click(album, 790, 190)
        self.quit(album)
        self.assertEqual([(i, x, y, f) for i, x, y, _, f in self.saved_page(album)], stickers)


if __name__ == "__main__":
    unittest.main()
