"""Pages on the real album when files are not what they should be: a scene picture that
cannot be read (damaged, or the whole data6 folder gone while the album runs), sticker
pictures that cannot be loaded, a page file of another version, and FIFOs and links
planted where the album reads and saves. No page takes another page's stickers, no
record is dropped, an unreadable page file is kept aside, nothing hangs, and no save is
redirected."""

import os
import shutil
import time

import faults
import harness

PAGE_0 = faults.page_file((40, 500, 300, 0))
PAGE_1 = faults.page_file((0, 100, 400, 0), (5, 700, 80, 1))
PAGE_2 = faults.page_file((60, 200, 250, 1), (61, 420, 100, 0))
PAGES = {faults.PAGE_FILES[0]: PAGE_0, faults.PAGE_FILES[1]: PAGE_1, faults.PAGE_FILES[2]: PAGE_2}
# Sticker 1 flipped is drawn from its mirrored picture s0102m.dat, which the start-up
# check does not look for.
WITH_MIRRORED = faults.page_file((1, 300, 200, 1), (5, 700, 80, 1), (0, 100, 400, 0))


def turn_pages(album, count):
    for _ in range(count):
        album.key("Next")
        time.sleep(0.4)


def assert_pages(album, expected, what):
    for name, content in expected.items():
        path = album.home / name
        assert not path.is_symlink() and path.is_file(), f"{what}: {name} is not a plain file"
        actual = path.read_bytes()
        assert actual == content, f"{what}: {name} holds {faults.stickers_of(actual)}"


def an_unreadable_scene():
    files = {"options6.dta": faults.QUIET_OPTIONS, "data6/p0002.dat": b"", **PAGES}
    with harness.Album(files=files) as album:
        album.start()
        faults.open_album(album)
        turn_pages(album, 2)  # to page 2, whose scene is empty, and on to page 0
        album.wait_for_screen(lambda shot: faults.scene_shown(shot, 0), 10, "page 0")
        turn_pages(album, 2)  # page 1, page 2 again
        faults.quit_album(album)
        assert_pages(album, PAGES, "an empty scene picture")


def the_data_folder_gone():
    with harness.Album(files={"options6.dta": faults.QUIET_OPTIONS, **PAGES}) as album:
        album.start()
        faults.open_album(album)
        shutil.rmtree(album.home / "data6")
        turn_pages(album, 4)
        faults.quit_album(album)
        assert_pages(album, PAGES, "data6 removed while running")


def stickers_without_pictures():
    files = {"options6.dta": faults.QUIET_OPTIONS, "data6/s0101.dat": b"BM damaged",
             faults.PAGE_FILES[1]: WITH_MIRRORED}
    with harness.Album(files=files, missing={"data6/s0102m.dat"}) as album:
        album.start()
        faults.open_album(album)
        album.key("Next", "Prior")
        album.wait_for_screen(faults.scene_shown, 10, "page 1 again")
        faults.quit_album(album)
        assert_pages(album, {faults.PAGE_FILES[1]: WITH_MIRRORED}, "pictures that cannot be loaded")


def an_unreadable_page_file():
    newer = faults.PAGE_HEADER[:12] + b"\x01\x06\x00\x00" + PAGE_1[16:]  # another version
    files = {"options6.dta": faults.QUIET_OPTIONS, faults.PAGE_FILES[1]: newer,
             faults.PAGE_FILES[1] + ".damaged": b"an older one"}
    with harness.Album(files=files) as album:
        album.start()
        faults.open_album(album)
        album.key("Next", "Prior")
        album.wait_for_screen(faults.scene_shown, 10, "page 1 again")
        faults.quit_album(album)
        assert_pages(album, {faults.PAGE_FILES[1]: faults.PAGE_HEADER, faults.PAGE_FILES[1] + ".damaged": newer},
                     "a page file of another version")


def planted_fifos_and_links():
    # No options file: the album writes one at the start, through its temporary name.
    files = {faults.PAGE_FILES[1]: WITH_MIRRORED, "victim.txt": b"someone else's"}
    with harness.Album(files=files, missing={"data6/s0102m.dat", "Vellumo6.mid"}) as album:
        home = album.home
        for name in ("Vellumo6.mid", "data6/s0102m.dat", "options6.dta.tmp", "save6/page01.sav.tmp"):
            os.mkfifo(home / name)
        (home / "save6/page02.sav.tmp").symlink_to("/dev/zero")
        (home / "save6/buy_me.sav.tmp").symlink_to(home / "victim.txt")
        album.start()
        faults.open_album(album)
        turn_pages(album, 3)
        album.wait_for_screen(faults.scene_shown, 10, "page 1 again")
        faults.quit_album(album)
        assert_pages(album, {faults.PAGE_FILES[1]: WITH_MIRRORED, faults.PAGE_FILES[2]: faults.PAGE_HEADER,
                             faults.PAGE_FILES[0]: faults.PAGE_HEADER, "victim.txt": b"someone else's"},
                     "FIFOs and links planted")
        options = home / "options6.dta"
        assert not options.is_symlink() and options.read_bytes().startswith(faults.QUIET_OPTIONS[:16]), \
            "the options file was not written whole"


def test():
    an_unreadable_scene()
    the_data_folder_gone()
    stickers_without_pictures()
    an_unreadable_page_file()
    planted_fifos_and_links()


faults.run(test)
