"""The Windows album prints through the real PrintDlgA under Wine: P shows Wine's Print
dialog, and 3 copies chosen there reach a private print spooler (cupsd with a PDF queue
printing into a file) as 3 sheets.

The test has a Wine prefix of its own, made with the spooler running, so that Wine lists
the spooler's queue as its default printer; the album's shared prefix is left alone.
"""

import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

import wine_album  # first: it makes the harness importable
from wine_album import harness

from print_spooler import PrintServer


class PrintingWineAlbum(wine_album.WineAlbum):
    """The Windows album under Wine in its own prefix, talking to the spooler."""

    def __init__(self, spooler, prefix):
        super().__init__()
        self.spooler_env = spooler.env
        self.prefix = prefix

    @property
    def env(self):
        return {**super().env, **self.spooler_env, "WINEPREFIX": str(self.prefix)}

    def close(self):
        harness.Album.close(self)
        for command in (["wineserver", "-k"], ["wineserver", "-w"]):
            subprocess.run(command, env={**os.environ, **wine_album.WINE_ENV, "WINEPREFIX": str(self.prefix)},
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_prefix(spooler, prefix):
    """A new Wine prefix (about 7 s) whose printers are the spooler's."""
    env = {**os.environ, **spooler.env, **wine_album.WINE_ENV, "WINEPREFIX": str(prefix), "DISPLAY": ""}
    for command in (["wineboot", "--init"],
                    ["wine", "reg", "add", r"HKCU\Software\Wine\Direct3D", "/v", "renderer", "/t", "REG_SZ",
                     "/d", "gdi", "/f"],
                    ["wineserver", "-w"]):
        subprocess.run(command, env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class PrintUnderWine(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not (wine_album.WINDOWS_ALBUM / "vellumora.exe").exists():
            raise unittest.SkipTest("no Windows album: run scripts/build-windows")

    def test_prints_the_copies_chosen_in_wines_print_dialog(self):
        spooler_folder = Path(tempfile.mkdtemp(prefix="vellumora-wine-cups-"))
        self.addCleanup(shutil.rmtree, spooler_folder, True)
        spooler = PrintServer(spooler_folder)
        self.addCleanup(spooler.close)
        prefix = Path(tempfile.mkdtemp(prefix="vellumora-wine-print-"))
        self.addCleanup(shutil.rmtree, prefix, True)
        make_prefix(spooler, prefix)
        with PrintingWineAlbum(spooler, prefix) as album:
            album.start(wait=False)
            album.wait_for_picture(timeout=60)
            album.key("Return")
            time.sleep(2)

            def dialog():
                found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Print$"],
                                       env=album.env, capture_output=True, text=True).stdout.split()
                if not found:
                    album.key("p")
                return found
            window = harness.wait_until(dialog, 60, 1.0, "Wine's Print dialog")[0]
            album.xdotool("windowfocus", "--sync", window)
            # Alt+C reaches the number of copies.
            album.key("alt+c", "ctrl+a", "3", "Return")

            printed = spooler.folder / "out.pdf"
            log = harness.wait_until(lambda: re.search(r"^FILEPDF \S+ \d+ \[[^]]*\] total (\d+) ",
                                                       spooler.page_log(), re.M), 60, 0.2, "the job")
            self.assertEqual(log.group(1), "3")
            self.assertIn("Vellumora: Printing", spooler.page_log())
            info = subprocess.run(["pdfinfo", str(printed)], capture_output=True, text=True, check=True).stdout
            self.assertRegex(info, r"Pages:\s+3\b")
            album.key("q")
            self.assertEqual(album.wait_for_exit(30), 0)


if __name__ == "__main__":
    unittest.main()
