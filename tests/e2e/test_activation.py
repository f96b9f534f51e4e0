"""The album's activation as the tune shows it: a dialog of the album's own (the desktop's
print dialog, a GTK window of the same process) takes the keyboard focus and leaves the
album active, so the tune plays on through it and is not started again when it closes.
Only focus going to another program deactivates the album (test_music)."""

import os
import socket
import subprocess
import sys
import unittest

import harness
from album_case import AlbumCase
from music_audio import Recording, frames
from test_music import GAP, LISTEN, SOUND_FONTS, album_output


def setUpModule():
    if not any(font.is_file() for font in SOUND_FONTS):
        print("skipped: no General MIDI sound font is installed", file=sys.stderr)
        sys.exit(77)


PDF_DRIVER = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd"


class PrintServer:
    """A private print spooler with one default PDF queue, so that the album's Print opens
    the desktop's print dialog; all its state lies in `folder`."""

    def __init__(self, folder):
        folder.mkdir()
        for sub in ("spool", "cache", "state", "log", "ppd"):
            (folder / sub).mkdir()
        self.socket = folder / "cups.sock"
        (folder / "cupsd.conf").write_text(
            f"Listen {self.socket}\nLogLevel warn\nWebInterface No\nBrowsing No\n"
            "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n")
        (folder / "cups-files.conf").write_text(
            f"FileDevice Yes\nServerRoot {folder}\nRequestRoot {folder}/spool\n"
            f"CacheDir {folder}/cache\nStateDir {folder}/state\nTempDir {folder}/spool\n"
            f"AccessLog {folder}/log/access_log\nErrorLog {folder}/log/error_log\n"
            f"PageLog {folder}/log/page_log\n")
        self.env = {"CUPS_SERVER": str(self.socket), "CUPS_SERVERROOT": str(folder)}
        self.daemon = subprocess.Popen(
            ["/usr/sbin/cupsd", "-f", "-c", str(folder / "cupsd.conf"), "-s", str(folder / "cups-files.conf")],
            env={**os.environ, **self.env}, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            harness.wait_until(self.accepts, timeout=10, what="the print spooler")
            for arguments in (["-p", "FILEPDF", "-E", "-v", f"file://{folder}/out.pdf", "-P", PDF_DRIVER],
                              ["-d", "FILEPDF"]):
                subprocess.run(["/usr/sbin/lpadmin", *arguments], env={**os.environ, **self.env},
                               check=True, capture_output=True)
        except BaseException:
            self.close()
            raise

    def accepts(self):
        with socket.socket(socket.AF_UNIX) as client:
            return client.connect_ex(str(self.socket)) == 0

    def close(self):
        self.daemon.terminate()
        try:
            self.daemon.wait(5)
        except subprocess.TimeoutExpired:
            self.daemon.kill()
            self.daemon.wait()


class Activation(AlbumCase):
    def test_the_print_dialog_keeps_the_album_active_and_its_tune_playing(self):
        album = harness.Album(audio="disk")
        self.addCleanup(self._close, album)
        spooler = PrintServer(album.root / "cups")
        self.addCleanup(spooler.close)
        album.extra_env.update(spooler.env, HOME=str(album.root))
        audio = Recording(album.root / "audio.raw")
        audio.start()
        self.addCleanup(audio.stop)
        album.extra_env["SDL_DISKAUDIOFILE"] = str(audio.path)
        self.enter_album(album)
        screen_window = album_output(album, "getwindowfocus")

        def played(until, what):
            harness.wait_until(lambda: audio.frames_written() >= until, timeout=30, what=what)
            return audio.read()

        start = None
        def tune_started():
            nonlocal start
            start = audio.read().first_audible(0, audio.frames_written())
            return start is not None
        harness.wait_until(tune_started, timeout=20, what="the tune at start-up")

        album.key("p")
        dialog = album_output(album, "search", "--sync", "--name", "^Print$")
        harness.wait_until(lambda: album_output(album, "getwindowfocus") != screen_window,
                           what="the print dialog to take the focus")
        opened = audio.frames_written()
        sound = played(opened + frames(LISTEN), "the tune with the dialog open")
        self.assertLess(sound.longest_silence(start, len(sound)), frames(GAP),
                        "the tune stopped while the album's own dialog was open")

        album.xdotool("key", "--window", dialog, "Escape")
        harness.wait_until(lambda: album_output(album, "getwindowfocus") == screen_window,
                           what="the album to have the focus back")
        closed = audio.frames_written()
        sound = played(closed + frames(LISTEN), "the tune after the dialog")
        self.assertLess(sound.longest_silence(start, len(sound)), frames(GAP),
                        "the tune stopped or started again when the dialog closed")
        self.assertTrue(album.running())


if __name__ == "__main__":
    unittest.main()
