"""A home folder that cannot be written (a read-only mount, which binds root as well):
the album starts, works and quits normally, and every page keeps its file."""

import faults
import harness

PAGE_1 = faults.page_file((0, 100, 400, 0), (5, 700, 80, 1))
CASES = {
    "with its files": {"options6.dta": faults.QUIET_OPTIONS, faults.PAGE_FILES[1]: PAGE_1},
    # No save6 folder and no options file: neither can be made; the hints then show.
    "never run before": {},
}


def test():
    if not faults.root_user():
        print("skipped: a read-only mount needs root")
        raise SystemExit(faults.SKIPPED)
    for what, files in CASES.items():
        album = harness.Album(files=files)
        try:
            faults.mount("--bind", str(album.home), str(album.home))
            faults.mount("-o", "remount,ro,bind", str(album.home))
            album.start()
            faults.open_album(album)
            if "options6.dta" not in files:
                album.click(*faults.FIRST_PALETTE_BUTTON)
                album.wait_for_screen(lambda shot: not faults.scene_shown(shot), 10, f"{what}: the peel hint")
                album.key("Return")
                faults.click_page(album, 650, 450)
                album.wait_for_screen(lambda shot: not faults.scene_shown(shot), 10, f"{what}: the move hint")
                album.key("Return")
            else:
                faults.stick_sticker(album, 650, 450)
            album.key("Next", "Prior")
            album.wait_for_screen(faults.scene_shown, 10, f"{what}: page 1 again")
            faults.quit_album(album)
            for name in faults.PAGE_FILES:
                expected = files.get(name)
                actual = album.file(name) if (album.home / name).exists() else None
                assert actual == expected, f"{what}: {name} changed to {actual!r}"
        finally:
            if album.running():
                album.process.kill()
                album.process.wait()
            faults.unmount(album.home)
            album.close()


faults.run(test)
