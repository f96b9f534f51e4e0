"""A full disk while pages are saved: the saves fail, every page keeps its previous whole
file, the album goes on and quits normally; once there is room again, saving works."""

import errno

import faults
import harness

PAGE_1 = faults.page_file((0, 100, 400, 0), (5, 700, 80, 1))
PAGE_2 = faults.page_file((40, 500, 300, 0))
FILES = {"options6.dta": faults.QUIET_OPTIONS, faults.PAGE_FILES[1]: PAGE_1, faults.PAGE_FILES[2]: PAGE_2}


def fill(path):
    """Writes the file until the disk is full."""
    with open(path, "wb", buffering=0) as filler:
        try:
            while True:
                filler.write(b"\0" * 65536)
        except OSError as error:
            if error.errno != errno.ENOSPC:
                raise
    try:
        with open(path, "ab", buffering=0) as filler:
            while True:
                filler.write(b"\0")
    except OSError as error:
        if error.errno != errno.ENOSPC:
            raise


def test():
    if not faults.root_user():
        print("skipped: mounting a small disk needs root")
        raise SystemExit(faults.SKIPPED)
    album = harness.Album(files=FILES)
    try:
        # The home folder becomes a small disk of its own, laid out afresh.
        faults.mount("-t", "tmpfs", "-o", "size=4m,mode=0755", "none", str(album.home))
        album._lay_out_home(set(), FILES)
        filler = album.home / "filler"
        fill(filler)

        album.start()
        faults.open_album(album)
        faults.stick_sticker(album, 650, 450)
        album.key("Next", "Next", "Next")  # pages 1, 2 and 0 are left and saved
        album.wait_for_screen(faults.scene_shown, 10, "page 1 again after a round of page turns")
        faults.stick_sticker(album, 600, 400)
        faults.quit_album(album)
        assert album.file(faults.PAGE_FILES[1]) == PAGE_1, "page 1 lost its previous file"
        assert album.file(faults.PAGE_FILES[2]) == PAGE_2, "page 2 lost its previous file"
        leftovers = sorted(p.name for p in (album.home / "save6").iterdir()
                           if p.name not in {"page01.sav", "page02.sav", "buy_me.sav"})
        assert not leftovers, f"failed saves left {leftovers}"

        # Room again: the next save goes through.
        filler.unlink()
        album.start()
        faults.open_album(album)
        faults.stick_sticker(album, 650, 450)
        faults.quit_album(album)
        stickers = faults.stickers_of(album.file(faults.PAGE_FILES[1]))
        assert stickers is not None and stickers[:2] == faults.stickers_of(PAGE_1) and len(stickers) == 3, \
            f"page 1 after saving with room: {stickers}"
    finally:
        if album.running():
            album.process.kill()
            album.process.wait()
        faults.unmount(album.home)
        album.close()


faults.run(test)
