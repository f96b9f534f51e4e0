"""Without its tune, its sound font or an audio device the album is silent but works:
it starts, a sticker can be stuck, the page is saved on the page turn and on quit."""

import faults
import harness

FILES = {"options6.dta": faults.QUIET_OPTIONS}
CASES = {
    "no tune": dict(missing=("Vellumo6.mid",)),
    "a damaged tune": dict(missing=("Vellumo6.mid",), files={"Vellumo6.mid": b"MThd\0\0\0\6\0\1\0\2\0\x60MTrk\0\0\0\xff"}),
    "a tune of another kind": dict(missing=("Vellumo6.mid",), files={"Vellumo6.mid": b"RIFF\0\0\0\0WAVEfmt " * 20}),
    "no audio device": dict(audio="no-such-audio-driver"),
    # The sound fonts' folder hidden behind an empty one.
    "no sound font": dict(wrapper=faults.in_private_mounts("mount -t tmpfs none /usr/share/sounds")),
}


def works(what, album):
    album.start()
    faults.open_album(album)
    faults.stick_sticker(album, 650, 450)
    album.key("Next")
    harness.wait_until(lambda: album.running() and (album.home / faults.PAGE_FILES[1]).exists(), 10, 0.1,
                       f"{what}: page 1 saved on the page turn")
    album.key("Prior")
    album.wait_for_screen(faults.scene_shown, 10, f"{what}: page 1 again")
    faults.quit_album(album)
    stickers = faults.stickers_of(album.file(faults.PAGE_FILES[1]))
    assert stickers is not None and len(stickers) == 1, f"{what}: page 1 holds {stickers}"


def test():
    for what, case in CASES.items():
        if "wrapper" in case and not faults.root_user():
            print(f"{what}: left out, hiding the sound fonts needs root")
            continue
        files = {**FILES, **case.get("files", {})}
        arguments = dict(missing=case.get("missing", ()), files=files, audio=case.get("audio", "dummy"))
        album = faults.WrappedAlbum(case["wrapper"], **arguments) if "wrapper" in case else harness.Album(**arguments)
        with album:
            works(what, album)


faults.run(test)
