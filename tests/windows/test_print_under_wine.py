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

PDF_PRINTER = Path("/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd")
SBIN_PATH = "/usr/sbin:/sbin:" + os.environ.get("PATH", "/usr/bin:/bin")


class PrintSpooler:
    """cupsd with all its state in a fresh folder and the default queue FILEPDF (A4),
    which prints into out.pdf there; stopped and removed on close, also when the set-up
    fails half-way."""

    def __init__(self):
        self.folder = Path(tempfile.mkdtemp(prefix="vellumora-wine-cups-"))
        self.daemon = None
        try:
            self._start()
        except BaseException:
            self.close()
            raise

    def _start(self):
        # The spooler's filters run as another user and must reach the folder.
        self.folder.chmod(0o755)
        for sub in ("spool", "cache", "state", "log", "ppd"):
            (self.folder / sub).mkdir()
        d = str(self.folder)
        (self.folder / "cupsd.conf").write_text(
            f"Listen {d}/cups.sock\nLogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
            "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
        (self.folder / "cups-files.conf").write_text(
            f"FileDevice Yes\nServerRoot {d}\nRequestRoot {d}/spool\nCacheDir {d}/cache\n"
            f"StateDir {d}/state\nTempDir {d}/spool\nAccessLog {d}/log/access_log\n"
            f"ErrorLog {d}/log/error_log\nPageLog {d}/log/page_log\n")
        with open(self.folder / "log" / "cupsd.out", "wb") as out:
            self.daemon = subprocess.Popen(
                ["cupsd", "-f", "-c", f"{d}/cupsd.conf", "-s", f"{d}/cups-files.conf"],
                env={**os.environ, "PATH": SBIN_PATH}, stdout=out, stderr=subprocess.STDOUT)
        harness.wait_until(lambda: (self.folder / "cups.sock").exists(), 10, 0.02, "cupsd's socket")
        for command in (["lpadmin", "-p", "FILEPDF", "-E", "-v", f"file://{d}/out.pdf", "-P", str(PDF_PRINTER),
                         "-o", "PageSize=A4"], ["lpadmin", "-d", "FILEPDF"]):
            subprocess.run(command, env=self.env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    @property
    def env(self):
        """What makes a program talk to this spooler only."""
        return {**os.environ, "PATH": SBIN_PATH, "CUPS_SERVER": str(self.folder / "cups.sock"),
                "CUPS_SERVERROOT": str(self.folder)}

    def page_log(self):
        path = self.folder / "log" / "page_log"
        return path.read_text() if path.exists() else ""

    def close(self):
        if self.daemon is not None and self.daemon.poll() is None:
            self.daemon.terminate()
            try:
                self.daemon.wait(5)
            except subprocess.TimeoutExpired:
                self.daemon.kill()
                self.daemon.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


class PrintingWineAlbum(wine_album.WineAlbum):
    """The Windows album under Wine in its own prefix, talking to the spooler."""

    def __init__(self, spooler, prefix):
        super().__init__()
        self.spooler_env = {name: spooler.env[name] for name in ("CUPS_SERVER", "CUPS_SERVERROOT")}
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
    env = {**spooler.env, **wine_album.WINE_ENV, "WINEPREFIX": str(prefix), "DISPLAY": ""}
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
        spooler = PrintSpooler()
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
            album.process.stdout.close()
            album.process.stderr.close()


if __name__ == "__main__":
    unittest.main()
