"""The background tune as it reaches the sound device: the real album under Xvfb with SDL's
disk audio driver, whose file is read as it grows. The tune sounds while the album is
active, stops when another X client takes the keyboard focus, and starts again from its
beginning when the album gets the focus back.

There is no window manager, so the focus moves only when a client sets it: xdotool sets
it on a window of xev's (the other program) and then back on the album's window. SDL
reports the album's FocusOut and FocusIn as focus lost and gained, and the layer turns
them into WM_ACTIVATEAPP."""

import subprocess
import sys
import unittest
from pathlib import Path

import harness
from album_case import AlbumCase
from music_audio import Recording, frames, likeness, seconds

# The General MIDI sound fonts the synthesizer looks for; Debian's packages install them.
SOUND_FONTS = [Path("/usr/share/sounds/sf2/FluidR3_GM.sf2"),
               Path("/usr/share/sounds/sf2/TimGM6mb.sf2")]

OTHER_WINDOW = "vellumora-music-other"

# How long each phase is listened to, in seconds of written audio.
LISTEN = 2.5
# The longest gap of pure silence allowed while the tune plays: it has no rests.
GAP = 0.05
# From the focus change to the tune's silence: the album hears of it at its next look at
# the desktop's events (its loop sleeps 10 ms at a time) and closes the MIDI output; the
# device's next buffer (23 ms) is silent. About 25 ms on an idle machine.
STOP_WITHIN = 0.5
# From the focus change back to the tune's first note: the output's reset and its
# sixteen program changes 10 ms apart, then the first tick. About 170 ms when idle.
RESTART_WITHIN = 1.0


def setUpModule():
    if not any(font.is_file() for font in SOUND_FONTS):
        # CTest counts this code as skipped: without a sound font there is no music.
        print("skipped: no General MIDI sound font is installed", file=sys.stderr)
        sys.exit(77)


class OtherClient:
    """A small window of another X client (xev), which can take the keyboard focus."""

    def __init__(self, album):
        self.process = subprocess.Popen(
            ["xev", "-name", OTHER_WINDOW, "-geometry", "64x64+0+0"], env=album.env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.window = album_output(album, "search", "--sync", "--name", f"^{OTHER_WINDOW}$")

    def close(self):
        self.process.terminate()
        self.process.wait(5)


def album_output(album, *arguments):
    """The first line xdotool prints for arguments on the album's X server."""
    result = subprocess.run(["xdotool", *arguments], env=album.env, check=True,
                            capture_output=True, text=True, timeout=20)
    return result.stdout.split("\n")[0].strip()


class Music(AlbumCase):
    def open_disk_album(self):
        album = harness.Album(audio="disk")
        self.addCleanup(album.close)
        # The audio file lives in the album's own temporary folder, which goes with it.
        self.audio = Recording(album.root / "audio.raw")
        self.audio.start()
        self.addCleanup(self.audio.stop)
        album.extra_env["SDL_DISKAUDIOFILE"] = str(self.audio.path)
        self.album = album
        return album

    def wait_for_audio(self, frame, what):
        """Waits until the driver has written frame frames; returns what it wrote."""
        self.assertTrue(self.album.running(), f"the album ended before {what}")
        harness.wait_until(lambda: self.audio.frames_written() >= frame, timeout=30,
                           what=what)
        return self.audio.read()

    def wait_for_tune(self, after, within, what):
        """Waits until the tune sounds after frame after and has played for LISTEN
        seconds; returns what the driver wrote and the tune's first audible frame."""
        deadline = after + frames(within)

        def audible():
            sound = self.audio.read()
            return (sound.first_audible(after, deadline) is not None
                    or len(sound) >= deadline or not self.album.running())
        harness.wait_until(audible, timeout=30, what=f"{what}: audio written")
        start = self.audio.read().first_audible(after, deadline)
        self.assertIsNotNone(start, f"{what}: nothing audible within {within} s")
        sound = self.wait_for_audio(start + frames(LISTEN), f"{what}: the tune played")
        gap = sound.longest_silence(start, start + frames(LISTEN))
        self.assertLess(gap, frames(GAP),
                        f"{what}: {seconds(gap):.3f} s of silence while the tune plays")
        return sound, start

    def test_the_tune_plays_while_active_stops_when_inactive_and_restarts_from_its_start(self):
        album = self.open_disk_album()
        album.start()
        own_window = album_output(album, "getwindowfocus")
        self.assertEqual(album_output(album, "getwindowname", own_window), "Vellumora 6")

        # Start-up: the tune begins once the output has opened and the sound font loaded.
        sound, first = self.wait_for_tune(0, 10, "at start-up")
        self.assertEqual(sound.invalid_frames(), 0, "samples outside the device's format")

        # Another client takes the focus: the album is inactive and falls silent.
        other = OtherClient(album)
        self.addCleanup(other.close)
        left = self.audio.frames_written()
        album.xdotool("windowfocus", "--sync", other.window)
        sound = self.wait_for_audio(left + frames(LISTEN), "the album inactive")
        self.assertLess(sound.longest_silence(first, left), frames(GAP),
                        "the tune stopped before the album lost the focus")
        silent_from = sound.silence_start(len(sound))
        self.assertLessEqual(silent_from, left + frames(STOP_WITHIN),
                             "the tune did not stop when the album lost the focus")
        self.assertGreaterEqual(len(sound) - silent_from, frames(LISTEN - STOP_WITHIN),
                                "the album was not silent while inactive")

        # The album takes the focus back: the tune sounds again, from its beginning.
        back = self.audio.frames_written()
        album.xdotool("windowfocus", "--sync", own_window)
        sound, again = self.wait_for_tune(back, RESTART_WITHIN, "after reactivation")
        self.assertTrue(album.running())
        beginning = likeness(self.audio, first, again)
        self.assertGreater(beginning, 0.9, "the tune did not restart from its beginning")
        # The measure tells one place in the tune from another (a tune resumed where it
        # stopped, about 3 s in, scores about 0.75). The tune repeats itself bar by bar
        # (1.875 s), so the places compared lie between bars.
        for elsewhere in (1.5, 2.5):
            self.assertLess(likeness(self.audio, self.audio.later(first, elsewhere), again),
                            beginning - 0.2, f"{elsewhere} s into the tune sounds like its start")


if __name__ == "__main__":
    unittest.main()
