"""A damaged options file is replaced by a whole one and the album works as usual."""

import struct

import faults
import harness

OPTIONS = "options6.dta"
DAMAGED = {
    "foreign tag": struct.pack("<i", 8) + b"STKROPTX" + struct.pack("<5i", 1536, 0, 0, 0, 0),
    "cut short": faults.QUIET_OPTIONS[:21],
    "absurd tag length": struct.pack("<i", 0x7FFFFFF0) + b"STKROPTN",
    "empty": b"",
}
WHOLE_DEFAULT = faults.QUIET_OPTIONS[:16] + struct.pack("<4i", 1, 1, 1, 1)


def close_hint(album, what, flag_offset):
    """Waits for a hint over the page, closes it, and waits for its flag to be saved."""
    album.wait_for_screen(lambda shot: not faults.scene_shown(shot), 10, what)
    album.key("Return")
    harness.wait_until(lambda: album.file(OPTIONS)[flag_offset:flag_offset + 4] == bytes(4), 10, 0.1,
                       f"{what} saved as shown")


def test():
    for what, damaged in DAMAGED.items():
        with harness.Album(files={OPTIONS: damaged}) as album:
            album.start()
            rewritten = album.file(OPTIONS)
            assert rewritten[:16] == WHOLE_DEFAULT[:16] and len(rewritten) == 32, \
                f"{what}: the options file was not rewritten whole: {rewritten!r}"
            faults.open_album(album)
            # The hints are on again: peeling and sticking each show theirs once, and
            # each shown hint is saved at once.
            album.click(*faults.FIRST_PALETTE_BUTTON)
            close_hint(album, f"{what}: the peel hint", 24)
            faults.click_page(album, 650, 450)
            close_hint(album, f"{what}: the move hint", 28)
            album.wait_for_screen(faults.scene_shown, 10, f"{what}: the page again")
            faults.quit_album(album)
            stickers = faults.stickers_of(album.file(faults.PAGE_FILES[1]))
            assert stickers is not None and len(stickers) == 1, f"{what}: page 1 holds {stickers}"


faults.run(test)
