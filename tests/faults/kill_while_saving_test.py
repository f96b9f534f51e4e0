"""The album killed (SIGKILL) again and again while it saves pages: afterwards every page
file is the previous or the new whole file, and the album loads it."""

import random
import time

import faults
import harness

ROUNDS = 12


def same_stickers(older, newer):
    """True when newer is older with stickers added in front (the only change made)."""
    return newer[:len(older)] == older


def page_states(album):
    states = {}
    for name in faults.PAGE_FILES:
        path = album.home / name
        states[name] = faults.stickers_of(path.read_bytes()) if path.exists() else []
    return states


def test():
    chance = random.Random(6)
    with harness.Album(files={"options6.dta": faults.QUIET_OPTIONS}) as album:
        previous = page_states(album)
        for round_number in range(ROUNDS):
            album.start()
            faults.open_album(album)
            # A sticker on page 1, then page turns, each saving the page it leaves, and the
            # kill somewhere among them.
            faults.stick_sticker(album, chance.randrange(0, 760), chance.randrange(420, 540))
            album.xdotool("key", "--delay", "15", *["Next"] * 6)
            time.sleep(chance.uniform(0.0, 0.15))
            album.process.kill()
            album.process.wait()
            now = page_states(album)
            for name in faults.PAGE_FILES:
                assert now[name] is not None, f"round {round_number}: {name} is not a whole page file"
                assert same_stickers(previous[name], now[name]), \
                    f"round {round_number}: {name} went from {previous[name]} to {now[name]}"
            previous = now

        # Every page loads: quitting at once writes page 1 back with the same stickers.
        album.start()
        faults.open_album(album)
        faults.quit_album(album)
        assert page_states(album)[faults.PAGE_FILES[1]] == previous[faults.PAGE_FILES[1]], "page 1 did not load whole"
        assert sum(len(stickers) for stickers in previous.values()) > 0, "no page was ever saved"


faults.run(test)
