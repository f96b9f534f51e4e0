"""The album's activation as the tune shows it: a dialog of the album's own (the desktop's
print dialog, a GTK window of the same process) takes the keyboard focus and leaves the
album active, so the tune plays on through it and is not started again when it closes.
Only focus going to another program deactivates the album (test_music)."""

import subprocess
import sys
import unittest

import harness
from album_case import AlbumCase
from music_audio import Recording, frames
from print_spooler import PrintServer
from test_music import LISTEN, SOUND_FONTS, album_output

# The longest silence allowed in the tune: a deactivation closes the output, and even a
# restart straight after is silent for about 170 ms (the output's reset); a loaded
# machine's glitch in the synthesizer is shorter.
INTERRUPTION = 0.12


def setUpModule():
    if not any(font.is_file() for font in SOUND_FONTS):
        print("skipped: no General MIDI sound font is installed", file=sys.stderr)
        sys.exit(77)


class Activation(AlbumCase):
    def test_the_print_dialog_keeps_the_album_active_and_its_tune_playing(self):
        for window_manager in (False, True):
            with self.subTest(window_manager=window_manager):
                self.check_print_dialog(window_manager)

    def check_print_dialog(self, window_manager):
        album = harness.Album(audio="disk")
        self.addCleanup(album.close)
        if window_manager:
            manager = subprocess.Popen(["openbox", "--sm-disable"], env=album.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.addCleanup(manager.wait)
            self.addCleanup(manager.terminate)
            harness.wait_until(lambda: "window id" in subprocess.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=album.env, capture_output=True,
                text=True).stdout, what="the window manager")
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
        album_output(album, "search", "--sync", "--name", "^Print$")
        harness.wait_until(lambda: album_output(album, "getwindowfocus") != screen_window,
                           what="the print dialog to take the focus")
        opened = audio.frames_written()
        sound = played(opened + frames(LISTEN), "the tune with the dialog open")
        self.assertLess(sound.longest_silence(start, len(sound)), frames(INTERRUPTION),
                        "the tune stopped while the album's own dialog was open")

        album.key("Escape")
        harness.wait_until(lambda: album_output(album, "getwindowfocus") == screen_window,
                           what="the album to have the focus back")
        closed = audio.frames_written()
        sound = played(closed + frames(LISTEN), "the tune after the dialog")
        self.assertLess(sound.longest_silence(start, len(sound)), frames(INTERRUPTION),
                        "the tune stopped or started again when the dialog closed")
        self.assertTrue(album.running())


if __name__ == "__main__":
    unittest.main()
