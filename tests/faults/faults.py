"""Shared by the fault tests: the real album in a home folder that something is wrong
with, driven through the e2e harness, and the page files it leaves behind.

A test exits 0 when it passes, 1 when it fails and 77 (skipped) while the album has not
been built yet.
"""

import os
import struct
import subprocess
import sys
import time
import traceback
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
import harness  # noqa: E402

SKIPPED = 77
PAGE_FILES = ("save6/buy_me.sav", "save6/page01.sav", "save6/page02.sav")
PAGE_HEADER = struct.pack("<i", 8) + b"VELLUMO6" + struct.pack("<i", 1536)
# All four hints already shown, so that no hint dialog stands in the way.
QUIET_OPTIONS = struct.pack("<i", 8) + b"STKROPTN" + struct.pack("<5i", 1536, 0, 0, 0, 0)
PAGE_ORIGIN = (90, 90)
FIRST_PALETTE_BUTTON = (45, 139)  # the centre of palette slot 0


def page_file(*stickers):
    """A page file of (index, x, y, flip) records, backmost first."""
    depth = 10 + len(stickers)
    records = b""
    for index, x, y, flip in stickers:
        records += struct.pack("<5i", index, x, y, depth, flip)
        depth -= 1
    return PAGE_HEADER + records


def stickers_of(data):
    """The (index, x, y, flip) records of a whole, well-formed page file, else None."""
    if not data.startswith(PAGE_HEADER) or (len(data) - len(PAGE_HEADER)) % 20:
        return None
    body = data[len(PAGE_HEADER):]
    return [tuple(struct.unpack_from("<5i", body, offset)[i] for i in (0, 1, 2, 4))
            for offset in range(0, len(body), 20)]


def scene_shown(shot, page=1):
    """True when the middle of the page's scene is on the screen where the page stands."""
    scene = harness.data_picture(f"p000{page}.dat")
    middle = scene.crop((300, 180, 540, 300))
    return harness.same_pixels(shot, middle, (PAGE_ORIGIN[0] + 300, PAGE_ORIGIN[1] + 180))


def open_album(album, timeout=20.0):
    """From the start screen to the album screen showing page 1."""
    album.key("Return")
    album.wait_for_screen(scene_shown, timeout, "the album screen with page 1")


def stick_sticker(album, x, y):
    """Peels the first sticker of the chosen set and sticks it at page point (x, y)."""
    album.click(*FIRST_PALETTE_BUTTON)
    click_page(album, x, y)


def click_page(album, x, y):
    """A left click at page point (x, y). Not through xdotool's --sync: while a sticker
    is carried the album moves the hidden pointer itself, and --sync then waits long."""
    album.xdotool("mousemove", PAGE_ORIGIN[0] + x, PAGE_ORIGIN[1] + y)
    time.sleep(0.2)
    album.xdotool("click", 1)


def quit_album(album, timeout=15.0):
    """Q, and the album must end by itself with code 0."""
    album.key("q")
    code = album.wait_for_exit(timeout)
    assert code == 0, f"the album ended with code {code}: {album.process.stderr.read().decode()[-2000:]}"


def run(test):
    """Runs test() as the whole program: skipped without the album, 1 on any failure."""
    if not (harness.ALBUM / "vellumora").exists():
        print(f"skipped: {harness.ALBUM / 'vellumora'} is not built")
        sys.exit(SKIPPED)
    try:
        test()
    except Exception:  # every failure, the harness's time-outs included
        traceback.print_exc()
        sys.exit(1)
    print("passed")
    sys.exit(0)


def mount(*arguments):
    subprocess.run(["mount", *arguments], check=True)


def unmount(path):
    subprocess.run(["umount", "-l", str(path)], check=False)


def root_user():
    return os.geteuid() == 0


class WrappedAlbum(harness.Album):
    """An album started through a wrapper command (e.g. a private mount namespace)."""

    def __init__(self, wrapper, **arguments):
        self.wrapper = list(wrapper)
        super().__init__(**arguments)

    def spawn(self):
        return subprocess.Popen([*self.wrapper, str(harness.ALBUM / "vellumora")], cwd=self.home,
                                env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def in_private_mounts(script):
    """A wrapper running `script` (shell, as root) in a mount namespace of its own, then
    the album in its place."""
    return ["unshare", "--mount", "--propagation", "private", "sh", "-c", script + ' && exec "$0"']
