#!/usr/bin/env python3
"""Start-up, memory and idle cost of the album beside Tux Paint, in the same run.

Each program gets its own Xvfb (1024 x 768 x 24, no window manager) whose screen is a
memory-mapped file (-fbdir), polled every couple of milliseconds: a "frame" is any change
of the screen's pixels, so both programs are timed the same way without an X client
reading the screen. For each program:

  first_frame_s  process start to the first pixels on the screen;
  ready_s        process start to the last change before the screen stays still for
                 QUIET seconds (the start screen, or Tux Paint's drawing screen);
  album_s        (the album) Return pressed to the album screen drawn, the same way;
  idle_cpu_pct   CPU time of all the program's threads while it sits idle for 10 s,
                 as a percentage of one core, and the X server's in the same window;
  peak_rss_mb    the peak resident memory (VmHWM) at the end.

Writes one JSON object to stdout: {"runs": [one object per program and round]}.
Usage: startup.py ALBUM_FOLDER [ROUNDS]
"""

import contextlib
import json
import mmap
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass
from pathlib import Path

QUIET = 3.0       # seconds of a still screen that end a phase
TIMEOUT = 60.0    # the longest a phase may take
IDLE = 10.0       # seconds of idle measured
POLL = 0.002
POINTER_BOX = 48  # pixels of the bottom-right corner where the pointer is parked
# Full screen makes a 1 x 1 window without a window manager; a 1024 x 768 window at the
# origin covers the same screen.
TUX_PAINT = ["tuxpaint", "--windowed", "--1024x768", "--nosound", "--nosysconfig"]


class Screen:
    """A private Xvfb whose framebuffer is read straight from its mapped file."""

    def __init__(self, root):
        self.fbdir = root / "fb"
        self.fbdir.mkdir()
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-fbdir", str(self.fbdir),
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            self.display = ":" + pipe.readline().strip()
        self.file = open(self.fbdir / "Xvfb_screen0", "rb")
        self.map = mmap.mmap(self.file.fileno(), 0, access=mmap.ACCESS_READ)
        # XWD header: header size, then ..., ncolors is the 20th 32-bit field.
        header_size = struct.unpack(">I", self.map[0:4])[0]
        ncolors = struct.unpack(">I", self.map[76:80])[0]
        self.offset = header_size + 12 * ncolors
        self.stride = struct.unpack(">I", self.map[48:52])[0]
        self.display_env = dict(os.environ, DISPLAY=self.display)
        # The server draws the pointer into its framebuffer: it is parked in the
        # bottom-right corner and that corner is left out of every comparison, so
        # that a program changing the pointer's shape is not taken for a frame.
        subprocess.run(["xdotool", "mousemove", "1023", "767"], env=self.display_env, check=True)
        self.top = self.offset + self.stride * (768 - POINTER_BOX)
        self.corner_rows = [(self.top + row * self.stride, self.top + row * self.stride + self.stride - 4 * POINTER_BOX)
                            for row in range(POINTER_BOX)]

    def pixels(self):
        """The screen's pixels without the pointer's corner."""
        parts = [self.map[self.offset:self.top]]
        parts.extend(self.map[start:end] for start, end in self.corner_rows)
        return b"".join(parts)

    def close(self):
        self.map.close()
        self.file.close()
        self.process.terminate()
        self.process.wait(10)


def watch(screen, since, previous, until_still=True):
    """Polls the screen from `since`; returns (first change time, last change time, pixels)."""
    first = last = None
    deadline = since + TIMEOUT
    while True:
        now = time.monotonic()
        current = screen.pixels()
        if current != previous:
            first = first if first is not None else now
            last = now
            previous = current
        elif last is not None and now - last >= QUIET:
            break
        elif last is None and now - since >= QUIET and not until_still:
            break
        if now > deadline:
            break
        time.sleep(POLL)
    return first, last, previous


def cpu_seconds(pid):
    """CPU time of every thread of the process, from the scheduler's nanosecond counters."""
    total = 0
    for task in Path(f"/proc/{pid}/task").iterdir():
        try:
            total += int((task / "schedstat").read_text().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return total / 1e9


def peak_rss_mb(pid):
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmHWM:"):
            return int(line.split()[1]) / 1024
    return None


@dataclass
class Launched:
    """A program on its own screen: `start` is when it was started, `first` and `last` its
    first and last screen change before the screen stayed still, `pixels` that screen."""
    screen: Screen
    process: subprocess.Popen
    env: dict
    home: Path
    start: float
    first: float
    last: float
    pixels: bytes


@contextlib.contextmanager
def launched(name, command, cwd, env, prepare=None):
    """Starts `command` on a private screen with a fresh HOME and runtime folder, in `cwd` (a
    folder, or a function making one in the run's folder; `prepare` fills it first), and
    yields a Launched once its first screen has stayed still. The program, the server and
    the run's folder are gone afterwards."""
    root = Path(tempfile.mkdtemp(prefix="vellumora-bench-"))
    screen = Screen(root)
    process = None
    try:
        env = dict(env, DISPLAY=screen.display, XDG_RUNTIME_DIR=str(root), HOME=str(root / "home"))
        (root / "home").mkdir()
        home = cwd(root) if callable(cwd) else cwd
        if prepare:
            prepare(home)
        previous = screen.pixels()
        start = time.monotonic()
        process = subprocess.Popen(command, cwd=home, env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        first, last, previous = watch(screen, start, previous)
        if first is None:
            raise RuntimeError(f"{name} showed nothing")
        yield Launched(screen, process, env, home, start, first, last, previous)
    finally:
        if process is not None and process.poll() is None:
            process.terminate()
            try:
                process.wait(3)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        screen.close()
        shutil.rmtree(root, ignore_errors=True)


def measure(name, command, cwd, env, press_return):
    result = {"program": name}
    with launched(name, command, cwd, env) as run:
        result["first_frame_s"] = run.first - run.start
        result["ready_s"] = run.last - run.start
        previous = run.pixels
        if press_return:
            pressed = time.monotonic()
            subprocess.run(["xdotool", "key", "Return"], env=run.env, check=True)
            first, last, previous = watch(run.screen, pressed, previous)
            if first is None:
                raise RuntimeError(f"{name} did not answer Return")
            result["album_first_change_s"] = first - pressed
            result["album_s"] = last - pressed
        program, server = run.process.pid, run.screen.process.pid
        program_before, server_before = cpu_seconds(program), cpu_seconds(server)
        time.sleep(IDLE)
        program_after, server_after = cpu_seconds(program), cpu_seconds(server)
        result["idle_cpu_pct"] = 100 * (program_after - program_before) / IDLE
        result["idle_xserver_cpu_pct"] = 100 * (server_after - server_before) / IDLE
        result["still_during_idle"] = run.screen.pixels() == previous
        result["peak_rss_mb"] = peak_rss_mb(run.process.pid)
    return result


def album_home(album, tune=True):
    """A fresh home folder for the album: its data, and its tune unless `tune` is false,
    linked from the built folder."""
    def make(root):
        home = root / "album-home"
        home.mkdir()
        (home / "data6").symlink_to(album / "data6")
        if tune:
            (home / "Vellumo6.mid").symlink_to(album / "Vellumo6.mid")
        return home
    return make


def arguments():
    """The album folder and the rounds named on the command line (ALBUM_FOLDER [ROUNDS]),
    and the environment without a choice of SDL's drivers."""
    album = Path(sys.argv[1]).resolve()
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    base = {k: v for k, v in os.environ.items() if k not in ("SDL_VIDEODRIVER", "SDL_AUDIODRIVER")}
    return album, rounds, base


def main():
    album, rounds, base = arguments()
    version = subprocess.run(["tuxpaint", "--version"], capture_output=True, text=True).stdout.split()
    runs = []
    for _ in range(rounds):
        # The album always plays its tune; the dummy driver takes the sound and drops it.
        runs.append(measure("album", [str(album / "vellumora")], album_home(album),
                            dict(base, SDL_AUDIODRIVER="dummy"), True))
        tux = measure("tuxpaint", TUX_PAINT, None, base, False)
        tux["version"] = version[version.index("Version") + 1] if "Version" in version else "?"
        runs.append(tux)
    json.dump({"runs": runs}, sys.stdout, indent=1)
    print()


if __name__ == "__main__":
    main()
