"""The placed stickers in the real album: dragging, flipping, the remove tool, clearing
the page and turning pages. Each result is checked on the screen and in the save file."""

import unittest

import harness
from album_case import AlbumCase
from album_screens import (COMMANDS, LABEL_AT, centre, centred, frame, on_screen, opaque_point,
                           page_file, size)


class Tools(AlbumCase):
    def test_dragging_a_sticker_from_under_another_brings_it_to_the_front(self):
        under = (0, 100, 100, 0)
        over = (29, 130, 120, 0)
        album = self.open_album({"save6/page01.sav": page_file([under, over])})
        self.enter_album(album)
        self.wait_for_page(album, 1, [under, over])
        grab = opaque_point(under, covering=[over])
        self.move(album, *on_screen(grab))
        album.press()
        for step in range(1, 6):
            self.move(album, on_screen(grab)[0] + step * 60, on_screen(grab)[1] + step * 40)
        album.release()
        moved = (0, *centred(0, (grab[0] + 300, grab[1] + 200)), 0)
        self.wait_for_page(album, 1, [over, moved], what="the dragged sticker in front")
        self.quit(album)
        self.assertEqual(self.saved_page(album), [(29, 130, 120, 12, 0), (0, *moved[1:3], 11, 0)])

    def test_flipping_by_right_click_and_with_the_tool(self):
        # Sticker 0 is drawn mirrored; sticker 1 has a mirrored picture of its own.
        plain = (0, 100, 100, 0)
        own = (1, 400, 100, 0)
        album = self.open_album({"save6/page01.sav": page_file([plain, own])})
        self.enter_album(album)
        self.click(album, *on_screen(opaque_point(plain)), button=3)
        self.click(album, *on_screen(opaque_point(own)), button=3)
        plain = (0, 100, 100, 1)
        own = (1, 400, 100, 1)
        self.wait_for_page(album, 1, [plain, own], what="both stickers flipped")

        # The flip tool, by its key and by its button, flips once and ends.
        album.key("f")
        self.click(album, *on_screen(opaque_point(plain)))
        plain = (0, 100, 100, 0)
        self.wait_for_page(album, 1, [plain, own], what="the first sticker flipped back")
        self.click(album, *centre(COMMANDS[1004][:4]))
        self.click(album, *on_screen(opaque_point(own)))
        own = (1, 400, 100, 0)
        self.wait_for_page(album, 1, [plain, own], what="the second sticker flipped back")
        # The tool has ended: a right click flips, and a left click picks a sticker up.
        self.click(album, *on_screen(opaque_point(plain)), button=3)
        plain = (0, 100, 100, 1)
        self.wait_for_page(album, 1, [plain, own], what="the first sticker flipped again")
        width, height = size(1)
        middle = (400 + width // 2, 100 + height // 2)
        self.assertEqual(opaque_point(own), middle, "the test needs the sticker's middle to show")
        self.click(album, *on_screen(middle))
        self.quit(album)
        self.assertEqual(self.saved_page(album), [(0, 100, 100, 12, 1), (1, 400, 100, 11, 0)])

    def test_the_remove_tool_ends_after_a_left_click_and_stays_while_right_clicks_hit(self):
        stickers = [(2, 100, 100, 0), (3, 300, 100, 0), (4, 500, 100, 0), (9, 100, 350, 0)]
        album = self.open_album({"save6/page01.sav": page_file(stickers)})
        self.enter_album(album)
        self.wait_for_page(album, 1, stickers)
        album.key("r")
        self.click(album, *on_screen(opaque_point(stickers[0])))
        self.wait_for_page(album, 1, stickers[1:], what="the first sticker removed")
        # The tool has ended: a click picks the sticker up and puts it down again.
        middle = opaque_point(stickers[1])
        self.click(album, *on_screen(middle))
        picked = (3, *centred(3, middle), 0)
        self.wait_for_page(album, 1, [stickers[2], stickers[3], picked], what="the picked-up sticker")

        album.key("r")
        self.click(album, *on_screen(middle), button=3)
        self.click(album, *on_screen(opaque_point(stickers[2])), button=3)
        self.wait_for_page(album, 1, [stickers[3]], what="two stickers removed")
        # A right click on empty page ends the tool; the next right click flips.
        self.click(album, 700, 600, button=3)
        self.click(album, *on_screen(opaque_point(stickers[3])), button=3)
        self.wait_for_page(album, 1, [(9, 100, 350, 1)], what="the last sticker flipped")
        self.quit(album)
        self.assertEqual(self.saved_page(album), [(9, 100, 350, 11, 1)])

    def test_clear_empties_the_page_and_saves_it(self):
        stickers = [(2, 100, 100, 0), (3, 300, 100, 1)]
        album = self.open_album({"save6/page01.sav": page_file(stickers)})
        self.enter_album(album)
        self.wait_for_page(album, 1, stickers)
        album.key("c")
        self.wait_for_page(album, 1, [], what="the cleared page")
        harness.wait_until(lambda: album.file("save6/page01.sav") == page_file([]), what="the empty save file")
        self.quit(album)

    def test_the_page_keys_turn_the_pages_round(self):
        first = [(10, 200, 200, 0)]
        last = [(20, 300, 300, 0)]
        album = self.open_album({"save6/buy_me.sav": page_file(first), "save6/page02.sav": page_file(last)})
        self.enter_album(album)
        for key, page, stickers in (("Prior", 0, first), ("Up", 2, last), ("Next", 0, first),
                                    ("Down", 1, [])):
            album.key(key)
            label = frame("b0017.dat", 0, 40 * page, 196, 40)
            shot = self.wait_for_page(album, page, stickers, what=f"page {page} after {key}")
            if not harness.same_pixels(shot, label, LABEL_AT):
                shot = album.wait_for_screen(lambda s: harness.same_pixels(s, label, LABEL_AT),
                                             what=f"the label of page {page}")
        self.quit(album)



if __name__ == "__main__":
    unittest.main()
