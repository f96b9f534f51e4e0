"""Runs the real album under Xvfb for end-to-end tests.

An Album gets a fresh home folder whose data6/ and Vellumo6.mid point at the built album
folder's, its own X server (1024 x 768 x 24 unless asked for another size; no window manager
unless started with start_window_manager) and its own runtime folder
(so tests running side by side never see each other as a second copy). Input goes
through xdotool, screenshots through ImageMagick's import.
"""

import io
import os
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

from PIL import Image

REPO = Path(__file__).resolve().parents[2]
BUILD = Path(os.environ.get("VELLUMORA_BUILD", REPO / "build"))
ALBUM = BUILD / "album"
SCREEN = (1024, 768)


def data_picture(name):
    """A data6 picture (a Windows bitmap whatever its extension) as an RGB image."""
    return Image.open(ALBUM / "data6" / name).convert("RGB")


def wait_until(predicate, timeout=10.0, interval=0.05, what="condition"):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"timed out waiting for {what}")
        time.sleep(interval)


def end_process(process, patience=5):
    """Asks the process to end (SIGTERM) and kills it if it has not within `patience` seconds."""
    process.terminate()
    try:
        process.wait(patience)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def built_locales(folder, *names):
    """Builds the locales (e.g. "de_DE.UTF-8") into folder with localedef and returns the
    environment that makes programs find them there (LOCPATH), so that a test can start a
    program in a locale the machine has not installed."""
    folder = Path(folder)
    for name in names:
        source, _, charset = name.partition(".")
        subprocess.run(["localedef", "-i", source, "-f", charset or "UTF-8", str(folder / name)],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return {"LOCPATH": str(folder)}


class XServer:
    """A private Xvfb of `size` pixels; the display number is chosen by the server itself."""

    def __init__(self, size=SCREEN):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{size[0]}x{size[1]}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            self.process.kill()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number

    def close(self):
        end_process(self.process)


class Album:
    """One album program in its own home folder and X server.

    missing: relative data file names (e.g. "data6/b0101.dat") left out of the home folder.
    files: {relative name: bytes} written into the home folder before the start.
    env: variables added to the album's environment; a value of None removes one.
    command: the argv that starts the album instead of the built album's program, e.g. an
    installed launcher that prepares an album folder of its own; it starts in the home
    folder, which is then left empty.
    screen: the X server's size in pixels.
    args: the switches the album is started with.
    """

    def __init__(self, missing=(), files=None, audio="dummy", env=None, command=None, screen=SCREEN,
                 args=()):
        self.root = Path(tempfile.mkdtemp(prefix="vellumora-e2e-"))
        self.home = self.root / "home"
        self.runtime = self.root / "runtime"
        self.runtime.mkdir(mode=0o700)
        self.args = list(args)
        self.command = [*(command or [str(ALBUM / "vellumora")]), *self.args]
        if command:
            self.home.mkdir()
        else:
            self._lay_out_home(set(missing), files or {})
        self.audio = audio
        self.extra_env = env or {}
        self.x = XServer(screen)
        self.process = None
        self.window_manager = None

    def _lay_out_home(self, missing, files):
        (self.home / "data6").mkdir(parents=True)
        for picture in sorted((ALBUM / "data6").iterdir()):
            if f"data6/{picture.name}" not in missing:
                (self.home / "data6" / picture.name).symlink_to(picture)
        if "Vellumo6.mid" not in missing:
            (self.home / "Vellumo6.mid").symlink_to(ALBUM / "Vellumo6.mid")
        for name, content in files.items():
            path = self.home / name
            path.parent.mkdir(parents=True, exist_ok=True)
            # A file that replaces a linked data file must not write through the link
            # into the built album.
            if path.is_symlink():
                path.unlink()
            path.write_bytes(content)

    @property
    def env(self):
        env = dict(os.environ)
        env.update({"DISPLAY": self.x.display, "XDG_RUNTIME_DIR": str(self.runtime),
                    "SDL_AUDIODRIVER": self.audio})
        env.pop("SDL_VIDEODRIVER", None)
        # The album picks its dialog pictures by the locale: English unless a test asks.
        for name in ("LC_ALL", "LC_MESSAGES", "LANGUAGE"):
            env.pop(name, None)
        env["LANG"] = "C.UTF-8"
        for name, value in self.extra_env.items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        return env

    # -- the program -------------------------------------------------------------------
    def start(self, wait=True):
        """Starts the album; by default waits until its start screen shows."""
        self.process = self.spawn()
        if wait:
            self.wait_for_picture()
        return self.process

    def spawn(self):
        """Starts another copy of the album in the same home folder and X server."""
        return subprocess.Popen(self.command, cwd=self.home, env=self.env,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def wait_for_picture(self, timeout=20.0):
        """Waits until the screen shows something other than Xvfb's empty black."""
        def shown():
            if self.process and self.process.poll() is not None:
                raise RuntimeError(f"the album ended early with code {self.process.returncode}")
            return self.screenshot().getbbox() is not None
        wait_until(shown, timeout, 0.1, "the album's first picture")

    def start_window_manager(self):
        """Runs a small window manager (openbox) in the album's X server and waits until it
        manages the screen."""
        env = dict(self.env, HOME=str(self.root), XDG_CONFIG_HOME=str(self.root / "config"))
        self.window_manager = subprocess.Popen(["openbox", "--sm-disable"], env=env,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def managing():
            root = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                  capture_output=True, text=True).stdout
            return "window id" in root
        wait_until(managing, what="the window manager")

    def wait_for_exit(self, timeout=15.0):
        return self.process.wait(timeout)

    def running(self):
        return self.process is not None and self.process.poll() is None

    # -- input -------------------------------------------------------------------------
    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *map(str, arguments)], env=self.env, check=True)

    def pointer(self):
        where = subprocess.run(["xdotool", "getmouselocation", "--shell"], env=self.env, check=True,
                               capture_output=True, text=True).stdout.split()
        position = dict(item.split("=", 1) for item in where)
        return int(position["X"]), int(position["Y"])

    def move(self, x, y):
        # --sync waits for the pointer to move, which it never does when it is already there.
        if self.pointer() != (x, y):
            self.xdotool("mousemove", "--sync", x, y)

    def click(self, x, y, button=1):
        self.move(x, y)
        self.xdotool("click", button)

    def press(self, button=1):
        self.xdotool("mousedown", button)

    def release(self, button=1):
        self.xdotool("mouseup", button)

    def key(self, *names):
        for name in names:
            self.xdotool("key", name)

    # -- what the album shows and writes -------------------------------------------------
    def screenshot(self):
        shot = subprocess.run(["import", "-display", self.x.display, "-window", "root", "png:-"],
                              env=self.env, check=True, capture_output=True).stdout
        return Image.open(io.BytesIO(shot)).convert("RGB")

    def wait_for_screen(self, predicate, timeout=10.0, what="the expected picture"):
        """Waits until predicate(screenshot) holds and returns that screenshot."""
        def check():
            shot = self.screenshot()
            return shot if predicate(shot) else None
        return wait_until(check, timeout, 0.1, what)

    def file(self, name):
        return (self.home / name).read_bytes()

    # -- cleanup -----------------------------------------------------------------------
    def close_pipes(self):
        """Closes the output pipes of the album's process, before a test starts the next."""
        if self.process is not None:
            self.process.stdout.close()
            self.process.stderr.close()

    def close(self):
        if self.running():
            end_process(self.process)
        self.close_pipes()
        if self.window_manager is not None:
            end_process(self.window_manager)
        self.x.close()
        shutil.rmtree(self.root, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def same_pixels(shot, picture, at):
    """True when `picture` appears unchanged in `shot` with its top-left corner at `at`."""
    x, y = at
    region = shot.crop((x, y, x + picture.width, y + picture.height))
    return region.tobytes() == picture.tobytes()
